# The end-to-end tests run the real `vexmoor` and `vexmoor-showcase` (the shell with a scene whose
# buttons sit at known places, a test fixture built here); they need them built, and only the
# engine to read pictures back.
add_executable(vexmoor-showcase ${d}/showcase/showcase_main.cpp ${d}/showcase/ShowcaseScene.cpp)
target_link_libraries(vexmoor-showcase PRIVATE vexmoor_desktop vexmoor_game)
set_target_properties(vexmoor-showcase PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
foreach(t ${TEST_TARGETS})
  set_property(TARGET ${t} PROPERTY LINK_LIBRARIES engine GTest::gmock GTest::gtest_main Threads::Threads)
  add_dependencies(${t} vexmoor-showcase)
  if(TARGET vexmoor)
    add_dependencies(${t} vexmoor)
  endif()
endforeach()
