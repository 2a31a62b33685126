# Some screen tests answer from the stand-in game server.
include(${CMAKE_CURRENT_LIST_DIR}/../../HttpServerLink.cmake)
