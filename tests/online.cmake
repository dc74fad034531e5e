# Tests of the network layer and the online services. Those that start servers are `integration`;
# those whose code runs threads are `threads` too (the tsan test preset runs them).
tumble_add_gtest(tumble_net_unit_tests
  SOURCES
    Engine/Platform/ReachabilityTest.cpp
    Engine/Platform/SettingsTest.cpp
  LIBS tumble_net
)

tumble_add_gtest(tumble_online_unit_tests
  SOURCES
    Appendix/ConnectivityCheckerTest.cpp
  LIBS tumble_online
)

pkg_check_modules(TUMBLE_ONLINE_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(Boost 1.74 REQUIRED)

tumble_add_gtest(tumble_net_tests
  SOURCES
    Engine/Platform/HttpClientTest.cpp
    Engine/Platform/WebSocketTest.cpp
  LIBS tumble_net PkgConfig::TUMBLE_ONLINE_HTTPLIB Boost::boost OpenSSL::SSL
  LABELS integration threads
)

if(TARGET tumble-server)
  tumble_add_gtest(tumble_online_tests
    SOURCES
      Appendix/APITest.cpp
      Appendix/LevelProviderTest.cpp
      Appendix/SocketManagerTest.cpp
    LIBS tumble_online tumble_server_support PkgConfig::TUMBLE_ONLINE_HTTPLIB Boost::boost OpenSSL::SSL
    LABELS integration threads
  )
  target_compile_definitions(tumble_online_tests PRIVATE TUMBLE_SERVER_BINARY="$<TARGET_FILE:tumble-server>")
  add_dependencies(tumble_online_tests tumble-server)
endif()

# The kept fuzz corpus, replayed through the answer parsers in every run.
tumble_add_gtest(tumble_online_corpus_tests
  SOURCES fuzz/AnswerCorpusTest.cpp
  LIBS tumble_online
)
target_compile_definitions(tumble_online_corpus_tests PRIVATE
  TUMBLE_FUZZ_CORPUS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus")

# libFuzzer targets (clang only): tests/fuzz/run
option(TUMBLE_FUZZ "Build the libFuzzer targets of the answer parsers (clang)" OFF)
if(TUMBLE_FUZZ)
  include(${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz.cmake)
endif()
