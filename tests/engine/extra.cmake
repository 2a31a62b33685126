# Engine tests need only the engine: they link it alone so a half-built game never blocks them.
foreach(t ${TEST_TARGETS})
  set_property(TARGET ${t} PROPERTY LINK_LIBRARIES engine GTest::gmock GTest::gtest_main Threads::Threads)
endforeach()
