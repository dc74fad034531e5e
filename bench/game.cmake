tumble_add_benchmark(tumble_game_bench
  SOURCES GameWidgetsBench.cpp ListViewBench.cpp RewardOverlayBench.cpp
  LIBS tumble_game
)
