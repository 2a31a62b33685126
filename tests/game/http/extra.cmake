# The tests answer from a real HTTP server of their own.
include(${CMAKE_CURRENT_LIST_DIR}/../../HttpServerLink.cmake)
