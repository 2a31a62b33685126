# The tests answer from a real HTTP server of their own.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
foreach(t ${TEST_TARGETS})
  target_link_libraries(${t} PRIVATE PkgConfig::HTTPLIB)
endforeach()
