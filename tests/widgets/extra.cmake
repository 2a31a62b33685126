# The painter, sound and widget tests need only the engine (and SDL_image to read screenshots back).
foreach(t ${TEST_TARGETS})
  set_property(TARGET ${t} PROPERTY LINK_LIBRARIES engine GTest::gmock GTest::gtest_main Threads::Threads)
endforeach()
