# The painter, sound and window tests need only the engine and its desktop backends.
foreach(t ${TEST_TARGETS})
  set_property(TARGET ${t} PROPERTY LINK_LIBRARIES engine_desktop GTest::gmock GTest::gtest_main Threads::Threads)
endforeach()
