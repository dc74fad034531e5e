# Frames of the game's own scene with 510 items and every show, and the home screen's popups from
# the tap to their first frame (release build).
tumble_add_benchmark(tumble_gamescene_bench
  SOURCES GameSceneBench.cpp MetagamePopupsBench.cpp
  LIBS tumble_game
)

# Launch to the interactive home through the start-up scene, in wall time and in game time.
tumble_add_benchmark(tumble_startup_bench
  SOURCES StartupBench.cpp
  LIBS tumble_game
)
# Disk syncs of the save over a played level of 354 items (release build).
tumble_add_benchmark(tumble_level_save_bench
  SOURCES LevelSaveBench.cpp
  LIBS tumble_game ${CMAKE_DL_LIBS}
)
