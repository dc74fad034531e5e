# The tumble program: options, platform, frame loop and the entries it runs (demos, later the game).
add_executable(tumble Main.cpp)
target_link_libraries(tumble PRIVATE tumble_game tumble_engine_backends tumble_platform)
tumble_target_defaults(tumble)
