# The network pieces of the platform layer (HTTP, websocket, reachability, settings) and the game's
# online services on top of them. Only tumble_net includes curl and Boost headers.
find_package(CURL REQUIRED)
find_package(Boost 1.74 REQUIRED)

add_library(tumble_net STATIC
  Engine/Platform/HttpClient.cpp
  Engine/Platform/Reachability.cpp
  Engine/Platform/Settings.cpp
  Engine/Platform/WebSocket.cpp
)
target_link_libraries(tumble_net
  PUBLIC tumble_core tumble_platform Threads::Threads
  PRIVATE CURL::libcurl Boost::boost OpenSSL::SSL OpenSSL::Crypto)
tumble_target_defaults(tumble_net)
# Beast's websocket layers are the slowest unit to compile, and under the sanitizers -O1 spends half of
# that optimising templates the tests do not need fast; the sanitizers check -O0 code as well.
if(TUMBLE_SANITIZE OR TUMBLE_TSAN)
  set_source_files_properties(Engine/Platform/WebSocket.cpp PROPERTIES COMPILE_OPTIONS -O0)
endif()

# The backend client, the level provider, connectivity and the socket.
add_library(tumble_online STATIC
  Appendix/API.cpp
  Appendix/API/EndLevelEvent.cpp
  Appendix/API/Leaderboard.cpp
  Appendix/API/LeaderboardResponse.cpp
  Appendix/API/PlayerResponse.cpp
  Appendix/API/ResponseReader.cpp
  Appendix/API/Team.cpp
  Appendix/API/TeamResponse.cpp
  Appendix/ConnectivityChecker.cpp
  Appendix/Kiwi.cpp
  Appendix/LevelProvider.cpp
  Appendix/SocketManager.cpp
)
target_link_libraries(tumble_online PUBLIC tumble_net tumble_rules tumble_meta tumble_core)
tumble_target_defaults(tumble_online)
