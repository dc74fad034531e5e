# Tests of the network layer and the online services. Those that start servers are `integration`.
pkg_check_modules(TUMBLE_ONLINE_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

tumble_add_gtest(tumble_net_tests
  SOURCES
    Engine/Platform/HttpClientTest.cpp
  LIBS tumble_net PkgConfig::TUMBLE_ONLINE_HTTPLIB
  LABELS integration
)
