# The integration tests open the game's own dialog and launch the game: they read the generated
# resources. The end-to-end test runs the real `vexmoor`.
foreach(_t ${TEST_TARGETS})
  if(TARGET vexmoor-resources)
    add_dependencies(${_t} vexmoor-resources)
  endif()
  if(_t MATCHES "_e2e_" AND TARGET vexmoor)
    add_dependencies(${_t} vexmoor)
  endif()
endforeach()
