# The reference backend: content and checksum checks in process, then the real tumble-server
# binary on a loopback port for every endpoint.
if(TARGET tumble-server)
  find_package(SQLite3 REQUIRED)
  tumble_add_gtest(tumble_server_unit_tests
    SOURCES server/LevelCatalogTest.cpp
    LIBS tumble_server_lib
    LABELS unit
  )
  target_compile_definitions(tumble_server_unit_tests PRIVATE
    TUMBLE_SERVER_LEVELS_FILE="${CMAKE_SOURCE_DIR}/server/levels/levels-v1.json")

  tumble_add_gtest(tumble_server_tests
    SOURCES
      server/ServerFixture.cpp
      server/AccessTest.cpp
      server/LevelsTest.cpp
      server/PlayersTest.cpp
      server/ScoresTest.cpp
      server/TeamsTest.cpp
      server/StatisticsTest.cpp
      server/HttpsTest.cpp
    LIBS tumble_server_support tumble_core PkgConfig::TUMBLE_SERVER_HTTPLIB SQLite::SQLite3 OpenSSL::SSL OpenSSL::Crypto
    LABELS integration threads
  )
  add_dependencies(tumble_server_tests tumble-server)
  target_compile_definitions(tumble_server_tests PRIVATE
    TUMBLE_SERVER_BINARY="$<TARGET_FILE:tumble-server>"
    TUMBLE_SERVER_LEVELS_FILE="${CMAKE_SOURCE_DIR}/server/levels/levels-v1.json")
endif()
