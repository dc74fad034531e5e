# The gameplay rules: models, the controller, generation, toolkit, locale and remote defaults.
# Links only tumble_core; the top-level build fails if the platform sneaks in.
add_library(tumble_rules STATIC
  Models/Game/API/GenerationConfigResponse.cpp
  Models/Game/API/LevelResponse.cpp
  Models/Game/BoosterExtensions.cpp
  Models/Game/GameParams.cpp
  Models/Game/GameplayEvents.cpp
  Models/Game/GenerationConfig.cpp
  Models/Game/Item.cpp
  Models/Game/ItemManager.cpp
  Models/Game/ItemPropertyExtensions.cpp
  Models/Game/ItemTypeExtensions.cpp
  Models/Game/JokerExtensions.cpp
  Models/Game/Level.cpp
  Models/Game/LevelHistory.cpp
  Models/Game/LevelParams.cpp
  Controllers/Game/GameplayBot.cpp
  Controllers/Game/ItemSet.cpp
  Controllers/Game/LevelGenerator.cpp
  Controllers/Game/MainGameplayController.cpp
  Framework/Tools/Toolkit.cpp
  Features/Localization/Locale.cpp
  Appendix/RemoteConfig.cpp
)
target_include_directories(tumble_rules PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tumble_rules PUBLIC tumble_core)
tumble_target_defaults(tumble_rules)
