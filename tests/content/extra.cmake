# The manifest test reads the generated resource folder: make sure it is built first.
foreach(_t ${TEST_TARGETS})
  target_link_libraries(${_t} PRIVATE pugixml::pugixml)
  if(TARGET vexmoor-resources)
    add_dependencies(${_t} vexmoor-resources)
  endif()
endforeach()
