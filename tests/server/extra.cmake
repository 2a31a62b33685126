# The server tests drive the server library directly and start the real binary; cpp-httplib is
# their client.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
foreach(t ${TEST_TARGETS})
  target_link_libraries(${t} PRIVATE vexmoor_server PkgConfig::HTTPLIB)
  target_compile_definitions(${t} PRIVATE VEXMOOR_SERVER_BINARY="$<TARGET_FILE:vexmoor-server>")
  add_dependencies(${t} vexmoor-server)
endforeach()
