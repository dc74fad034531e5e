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
