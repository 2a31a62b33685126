# The end-to-end tests run the real `vexmoor` and `vexmoor-showcase`; they need them built, and only the engine to read
# pictures back.
foreach(t ${TEST_TARGETS})
  set_property(TARGET ${t} PROPERTY LINK_LIBRARIES engine GTest::gmock GTest::gtest_main Threads::Threads)
  foreach(program vexmoor vexmoor-showcase)
    if(TARGET ${program})
      add_dependencies(${t} ${program})
    endif()
  endforeach()
endforeach()
