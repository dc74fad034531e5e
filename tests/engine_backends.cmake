tumble_add_gtest(tumble_backend_physics_tests
  SOURCES
    Engine/Physics/PhysicsWorldTest.cpp
    Engine/Physics/RigidBodyTest.cpp
    Engine/Physics/PileSceneTest.cpp
  LIBS tumble_engine_backends
  LABELS unit
)
