# The runner's tests link its library; every committed level is proven by `vexmoor-sim validate`.
foreach(_target ${TEST_TARGETS})
  target_link_libraries(${_target} PRIVATE vexmoor_sim)
endforeach()
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/sim/CMakeLists.txt)
  # The judged goals the committed levels meet (`vexmoor-sim validate --goals`); a goal joins the
  # list once every level meets it. validate prints the goals it skipped.
  set(VEXMOOR_LEVEL_GOALS breathers bank_shot weapons ten_seeds)
  # Under the sanitizers every play is many times slower: there only the goals that need no
  # random play, naive player or aim-window search run.
  set(_cheap_goals ten_seeds weapons breathers taught bank_shot geometry)
  if(VEXMOOR_SANITIZE)
    set(_goals "")
    foreach(_goal ${VEXMOOR_LEVEL_GOALS})
      if(_goal IN_LIST _cheap_goals)
        list(APPEND _goals ${_goal})
      endif()
    endforeach()
    set(_validate_timeout 1800)
  else()
    set(_goals ${VEXMOOR_LEVEL_GOALS})
    set(_validate_timeout 300)
  endif()
  if(_goals)
    string(REPLACE ";" "," _goals "${_goals}")
  else()
    set(_goals none)
  endif()
  add_test(NAME levels_validate
           COMMAND vexmoor-sim validate --levels ${CMAKE_SOURCE_DIR}/content/levels --jobs 2
                   --resources ${VEXMOOR_RESOURCES_DIR} --goals ${_goals})
  set_tests_properties(levels_validate PROPERTIES LABELS e2e TIMEOUT ${_validate_timeout})
endif()
