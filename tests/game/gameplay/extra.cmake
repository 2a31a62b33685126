# The end-to-end tests run the level runner binary.
foreach(_target ${TEST_TARGETS})
  if(_target MATCHES "_e2e_tests$" AND TARGET vexmoor-sim)
    add_dependencies(${_target} vexmoor-sim)
  endif()
endforeach()
