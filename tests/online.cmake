# Tests of the network layer and the online services. Those that start servers are `integration`.
pkg_check_modules(TUMBLE_ONLINE_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

tumble_add_gtest(tumble_net_tests
  SOURCES
    Engine/Platform/HttpClientTest.cpp
  LIBS tumble_net PkgConfig::TUMBLE_ONLINE_HTTPLIB
  LABELS integration
)

if(TARGET tumble-server)
  tumble_add_gtest(tumble_online_tests
    SOURCES
      Appendix/APITest.cpp
      Appendix/LevelProviderTest.cpp
    LIBS tumble_online tumble_server_support PkgConfig::TUMBLE_ONLINE_HTTPLIB
    LABELS integration
  )
  target_compile_definitions(tumble_online_tests PRIVATE TUMBLE_SERVER_BINARY="$<TARGET_FILE:tumble-server>")
  add_dependencies(tumble_online_tests tumble-server)
endif()
