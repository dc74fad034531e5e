tumble_add_benchmark(tumble_game_bench
  SOURCES GameWidgetsBench.cpp
  LIBS tumble_game
)
