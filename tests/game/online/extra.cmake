# The online tests answer from a small HTTP server of their own.
include(${CMAKE_CURRENT_LIST_DIR}/../../HttpServerLink.cmake)
# One test plays the protocol against the real reference server, when it is part of the build.
if(TARGET vexmoor-server)
  foreach(t ${TEST_TARGETS})
    if(t MATCHES "integration")
      target_compile_definitions(${t} PRIVATE VEXMOOR_SERVER_BINARY="$<TARGET_FILE:vexmoor-server>")
      add_dependencies(${t} vexmoor-server)
    endif()
  endforeach()
endif()
