# Links the folder's test programs (TEST_TARGETS) with cpp-httplib, for tests that answer from an
# HTTP server of their own.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
foreach(t ${TEST_TARGETS})
  target_link_libraries(${t} PRIVATE PkgConfig::HTTPLIB)
endforeach()
