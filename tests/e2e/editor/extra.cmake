# The editor's end-to-end runs drive the real `vexmoor`, as the game's do, and prove levels with
# `vexmoor-sim`.
include(${CMAKE_CURRENT_LIST_DIR}/../game/extra.cmake)
foreach(t ${TEST_TARGETS})
  if(TARGET vexmoor-sim)
    add_dependencies(${t} vexmoor-sim)
  endif()
endforeach()
