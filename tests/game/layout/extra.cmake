# Every window size in the normal build; one (the 4:3 shape that scales dialogs) under the sanitizers,
# which make each screen far slower to build.
foreach(_target ${TEST_TARGETS})
  # The screens are drawn by the headless backend of the desktop engine.
  target_link_libraries(${_target} PRIVATE engine_desktop)
  if(VEXMOOR_SANITIZE)
    target_compile_definitions(${_target} PRIVATE VEXMOOR_LAYOUT_ONE_SIZE=1)
  endif()
endforeach()
