# The integration tests open the game's own dialog and launch the game: they read the generated
# resources.
foreach(_t ${TEST_TARGETS})
  if(TARGET vexmoor-resources)
    add_dependencies(${_t} vexmoor-resources)
  endif()
endforeach()
