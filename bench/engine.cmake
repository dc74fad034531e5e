tumble_add_benchmark(tumble_engine_bench
  SOURCES EngineFrameBench.cpp
  LIBS tumble_engine
)
