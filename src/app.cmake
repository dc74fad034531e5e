# The tumble program: options, platform, frame loop and the entries it runs (the game, the demos).
# Its code is one entry, TumbleMain, built once and linked twice: into the `tumble` launcher and into
# libtumble_app.so, the form a phone's activity loads and enters through SDL_main.
add_library(tumble_program OBJECT Main.cpp)
target_link_libraries(tumble_program PUBLIC tumble_game tumble_engine_backends tumble_platform)
tumble_target_defaults(tumble_program)

add_executable(tumble Engine/App/Launcher.cpp)
target_link_libraries(tumble PRIVATE tumble_program)
tumble_target_defaults(tumble)

add_library(tumble_app SHARED Engine/Platform/LibraryEntry.cpp)
target_link_libraries(tumble_app PRIVATE tumble_program)
tumble_target_defaults(tumble_app)
# Only the entry points are exported: the loader finds them, and nothing of the game's own can be
# taken over by a symbol of the process that loads it. Every symbol must resolve at link time.
set(_tumble_app_exports "${CMAKE_CURRENT_SOURCE_DIR}/Engine/Platform/LibraryEntry.map")
target_link_options(tumble_app PRIVATE "-Wl,--version-script=${_tumble_app_exports}" -Wl,--no-undefined)
set_target_properties(tumble_app PROPERTIES LINK_DEPENDS "${_tumble_app_exports}")
