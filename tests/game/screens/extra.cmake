# Some screen tests answer from the stand-in game server.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
foreach(t ${TEST_TARGETS})
  target_link_libraries(${t} PRIVATE PkgConfig::HTTPLIB)
endforeach()
