tumble_add_benchmark(tumble_backend_physics_bench
  SOURCES BackendPhysicsBench.cpp
  LIBS tumble_engine_backends
)
