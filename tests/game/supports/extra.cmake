include(${CMAKE_CURRENT_LIST_DIR}/support.cmake)
