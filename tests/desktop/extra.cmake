# The shell's own pieces (command line, input script) without the game.
foreach(t ${TEST_TARGETS})
  set_property(TARGET ${t} PROPERTY LINK_LIBRARIES vexmoor_desktop GTest::gmock GTest::gtest_main Threads::Threads)
endforeach()
