# The end-to-end tests run the real `vexmoor`; they need it built, and only the engine to read
# pictures back.
foreach(t ${TEST_TARGETS})
  set_property(TARGET ${t} PROPERTY LINK_LIBRARIES engine GTest::gmock GTest::gtest_main Threads::Threads)
  if(TARGET vexmoor)
    add_dependencies(${t} vexmoor)
  endif()
endforeach()
