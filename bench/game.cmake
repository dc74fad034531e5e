tumble_add_benchmark(tumble_game_bench
  SOURCES GameWidgetsBench.cpp ListViewBench.cpp RewardOverlayBench.cpp
  LIBS tumble_game
)

# The rankings panel of the game's scene with a 1,000-row ranking.
if(TARGET tumble_game)
  tumble_add_benchmark(tumble_rankings_bench
    SOURCES LeaderboardViewBench.cpp
    LIBS tumble_game
  )
endif()
