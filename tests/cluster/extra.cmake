# Many server processes behind the load balancer on one PostgreSQL cluster (scripts/serve), started
# once for the whole program; linked and told about the server binary as the server tests are.
set(TESTS_IN_ONE_PROCESS ON)
include(${CMAKE_CURRENT_LIST_DIR}/../server/extra.cmake)
