# The game's end-to-end runs drive the real `vexmoor` binary.
foreach(t ${TEST_TARGETS})
  if(TARGET vexmoor)
    add_dependencies(${t} vexmoor)
  endif()
  if(TARGET vexmoor-resources)
    add_dependencies(${t} vexmoor-resources)
  endif()
endforeach()
