# The storage suite runs against SQLite and against a PostgreSQL cluster the program starts once.
set(TESTS_IN_ONE_PROCESS ON)
foreach(t ${TEST_TARGETS})
  target_link_libraries(${t} PRIVATE vexmoor_server)
endforeach()
