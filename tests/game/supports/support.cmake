# The support library's tests link only the support classes and the engine, so that a half-built
# part of the game elsewhere never blocks them.
if(NOT TARGET vexmoor_supports_under_test)
  set(_sup ${CMAKE_SOURCE_DIR}/game/supports)
  add_library(vexmoor_supports_under_test STATIC
    ${_sup}/SHAES.cpp ${_sup}/SHAtomicFile.cpp ${_sup}/SHCacheManager.cpp ${_sup}/SHDownloadManager.cpp
    ${_sup}/SHHttpRequest.cpp ${_sup}/SHHttpTransfer.cpp ${_sup}/SHMd5.cpp ${_sup}/SHUrlEncoding.cpp
    ${_sup}/SHUserDefault.cpp)
  target_include_directories(vexmoor_supports_under_test PUBLIC
    ${CMAKE_SOURCE_DIR}/game ${CMAKE_BINARY_DIR}/game/generated)
  target_link_libraries(vexmoor_supports_under_test PUBLIC engine PkgConfig::JSONCPP PkgConfig::CURL PkgConfig::OPENSSL)
endif()
foreach(t ${TEST_TARGETS})
  set_property(TARGET ${t} PROPERTY LINK_LIBRARIES
    vexmoor_supports_under_test GTest::gmock GTest::gtest_main Threads::Threads)
endforeach()
