# The manifest test reads the generated resource folder and the generator test runs the tool: make
# sure both are built first.
foreach(_t ${TEST_TARGETS})
  target_link_libraries(${_t} PRIVATE pugixml::pugixml)
  if(TARGET vexmoor-resources)
    add_dependencies(${_t} vexmoor-resources)
  endif()
endforeach()
