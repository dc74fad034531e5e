# The backend client: answer parsing and a request round trip against tumble-server on loopback.
if(TARGET tumble-server)
  tumble_add_benchmark(tumble_online_bench SOURCES APIBench.cpp LIBS tumble_online tumble_server_support)
  target_compile_definitions(tumble_online_bench PRIVATE TUMBLE_SERVER_BINARY="$<TARGET_FILE:tumble-server>")
  add_dependencies(tumble_online_bench tumble-server)
endif()
