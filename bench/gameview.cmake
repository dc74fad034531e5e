# Frames of the game's own scene with 510 items and every show (release build).
tumble_add_benchmark(tumble_gamescene_bench
  SOURCES GameSceneBench.cpp
  LIBS tumble_game
)
