# Tests of the gameplay rules and of tumble-sim.
tumble_add_gtest(tumble_rules_tests
  SOURCES
    Appendix/RemoteConfigTest.cpp
    Controllers/Game/LevelGeneratorTest.cpp
    Controllers/Game/MainGameplayControllerTest.cpp
    Features/Localization/LocaleTest.cpp
    Framework/Tools/ToolkitTest.cpp
    Models/Game/ItemManagerTest.cpp
    Models/Game/ItemTypeExtensionsTest.cpp
    Models/Game/LevelTest.cpp
  LIBS tumble_rules
)

tumble_add_gtest(tumble_sim_tests
  SOURCES
    tools/sim/TumbleSimTest.cpp
  LIBS tumble_rules
)
add_dependencies(tumble_sim_tests tumble-sim)
