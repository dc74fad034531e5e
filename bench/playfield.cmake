tumble_add_benchmark(tumble_playfield_bench
  SOURCES PlayfieldBench.cpp
  LIBS tumble_playfield
)
tumble_add_benchmark(tumble_board_render_bench
  SOURCES BoardRenderBench.cpp
  LIBS tumble_playfield
)
