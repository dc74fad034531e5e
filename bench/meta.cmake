tumble_add_benchmark(tumble_storage_bench
  SOURCES StoragePrefBench.cpp
  LIBS tumble_meta
)
