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
