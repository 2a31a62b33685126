# The runner's tests link its library; every committed level is proven by `vexmoor-sim validate`.
foreach(_target ${TEST_TARGETS})
  target_link_libraries(${_target} PRIVATE vexmoor_sim)
endforeach()
if(TARGET vexmoor-sim OR EXISTS ${CMAKE_SOURCE_DIR}/tools/sim/CMakeLists.txt)
  add_test(NAME levels_validate
           COMMAND vexmoor-sim validate --levels ${CMAKE_SOURCE_DIR}/content/levels --jobs 2
                   --resources ${VEXMOOR_RESOURCES_DIR})
  set_tests_properties(levels_validate PROPERTIES LABELS e2e TIMEOUT 300)
endif()
