# The runner's tests link its library; every committed level is proven by `vexmoor-sim validate`.
foreach(_target ${TEST_TARGETS})
  target_link_libraries(${_target} PRIVATE vexmoor_sim)
endforeach()
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/sim/CMakeLists.txt)
  add_test(NAME levels_validate
           COMMAND vexmoor-sim validate --levels ${CMAKE_SOURCE_DIR}/content/levels --jobs 2
                   --resources ${VEXMOOR_RESOURCES_DIR})
  # A plain build proves all 240 levels in well under two minutes; sanitizers slow every play.
  if(VEXMOOR_SANITIZE)
    set(_validate_timeout 1800)
  else()
    set(_validate_timeout 300)
  endif()
  set_tests_properties(levels_validate PROPERTIES LABELS e2e TIMEOUT ${_validate_timeout})
endif()
