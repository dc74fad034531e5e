# Tests of the gameplay rules and of tumble-sim.
tumble_add_gtest(tumble_rules_tests
  SOURCES
    Controllers/Game/MainGameplayControllerTest.cpp
  LIBS tumble_rules
)
