tumble_add_benchmark(tumble_playfield_bench
  SOURCES PlayfieldBench.cpp
  LIBS tumble_playfield
)
