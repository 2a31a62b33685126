# Many server processes behind the load balancer on one PostgreSQL cluster (scripts/serve), started
# once for the whole program.
set(TESTS_IN_ONE_PROCESS ON)
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
foreach(t ${TEST_TARGETS})
  target_link_libraries(${t} PRIVATE vexmoor_server PkgConfig::HTTPLIB)
  target_compile_definitions(${t} PRIVATE VEXMOOR_SERVER_BINARY="$<TARGET_FILE:vexmoor-server>")
  add_dependencies(${t} vexmoor-server)
endforeach()
