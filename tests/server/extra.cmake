# The server tests drive the server library directly and start the real binary.
foreach(t ${TEST_TARGETS})
  target_link_libraries(${t} PRIVATE vexmoor_server)
  target_compile_definitions(${t} PRIVATE VEXMOOR_SERVER_BINARY="$<TARGET_FILE:vexmoor-server>")
  add_dependencies(${t} vexmoor-server)
endforeach()
