# The reference backend: content and checksum checks in process, then the real tumble-server
# binary on a loopback port for every endpoint.
if(TARGET tumble-server)
  find_package(SQLite3 REQUIRED)
  find_package(PostgreSQL REQUIRED)
  tumble_add_gtest(tumble_server_unit_tests
    SOURCES server/LevelCatalogTest.cpp
    LIBS tumble_server_lib
    LABELS unit
  )
  target_compile_definitions(tumble_server_unit_tests PRIVATE
    TUMBLE_SERVER_LEVELS_FILE="${TUMBLE_ASSETS_DIR}/levels/levels-v1.json")

  tumble_add_gtest(tumble_server_tests
    SOURCES
      server/ServerFixture.cpp
      server/AccessTest.cpp
      server/ConnectionLimitsTest.cpp
      server/LevelsTest.cpp
      server/PlayersTest.cpp
      server/ScoresTest.cpp
      server/TeamsTest.cpp
      server/StatisticsTest.cpp
      server/TelemetryTest.cpp
      server/HttpsTest.cpp
      server/StoreTest.cpp
      server/DemoWorldTest.cpp
      server/DatabaseRestartTest.cpp
      server/SharedDatabaseTest.cpp
    LIBS tumble_server_support tumble_core PkgConfig::TUMBLE_SERVER_HTTPLIB SQLite::SQLite3 PostgreSQL::PostgreSQL
         OpenSSL::SSL OpenSSL::Crypto
    LABELS integration threads
  )
  add_dependencies(tumble_server_tests tumble-server)
  target_compile_definitions(tumble_server_tests PRIVATE
    TUMBLE_SERVER_BINARY="$<TARGET_FILE:tumble-server>"
    TUMBLE_SERVER_LEVELS_FILE="${TUMBLE_ASSETS_DIR}/levels/levels-v1.json"
    TUMBLE_PG_CLUSTER_SCRIPT="${CMAKE_SOURCE_DIR}/tools/postgres-test-cluster")

  # The same server tests once more on PostgreSQL: a throwaway cluster on 127.0.0.1 for the run,
  # each test on a database of its own. `ctest -L postgres` runs just these.
  set(TUMBLE_PG_STATE "${CMAKE_BINARY_DIR}/postgres-test")
  add_test(NAME postgres.cluster_start
    COMMAND ${CMAKE_SOURCE_DIR}/tools/postgres-test-cluster start ${TUMBLE_PG_STATE})
  add_test(NAME postgres.cluster_stop
    COMMAND ${CMAKE_SOURCE_DIR}/tools/postgres-test-cluster stop ${TUMBLE_PG_STATE})
  set_tests_properties(postgres.cluster_start PROPERTIES FIXTURES_SETUP tumble_postgres LABELS postgres)
  set_tests_properties(postgres.cluster_stop PROPERTIES FIXTURES_CLEANUP tumble_postgres LABELS postgres)
  gtest_discover_tests(tumble_server_tests TEST_PREFIX "postgres."
    PROPERTIES LABELS "postgres" ENVIRONMENT "TUMBLE_TEST_POSTGRES=${TUMBLE_PG_STATE}"
               FIXTURES_REQUIRED tumble_postgres
    DISCOVERY_TIMEOUT 120)
endif()
