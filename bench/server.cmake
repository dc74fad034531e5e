# The backend's leaderboards over generated worlds (tools/server-bench runs it with a PostgreSQL cluster).
if(TARGET tumble-server)
  tumble_add_benchmark(tumble_server_bench SOURCES ServerLeaderboardBench.cpp
    LIBS tumble_server_lib tumble_server_support PkgConfig::TUMBLE_SERVER_HTTPLIB)
  target_compile_definitions(tumble_server_bench PRIVATE TUMBLE_SERVER_BINARY="$<TARGET_FILE:tumble-server>")
  add_dependencies(tumble_server_bench tumble-server)
endif()
