# The play field, item props, picking, the power-up shows and the feedback cues.
set(TUMBLE_PLAYFIELD_SOURCES
  Controllers/Game/ItemProp.cpp
  Controllers/Game/PickingDetector.cpp
  Controllers/Game/PlaygroundManager.cpp
  Controllers/Game/GameAnimator.cpp
  Controllers/Game/MagnetAnimator.cpp
  Controllers/Game/BoxingGloveAnimator.cpp
  Controllers/Game/PerkPresenter.cpp
  Controllers/Game/GameEffects.cpp
  Appendix/AnimationBroadcaster.cpp
  Appendix/Feedbacks.cpp
  Appendix/Settings.cpp
  Controllers/Game/PlayfieldDemo.cpp
)

if(TARGET tumble_game)
  target_sources(tumble_game PRIVATE ${TUMBLE_PLAYFIELD_SOURCES})
  add_library(tumble_playfield ALIAS tumble_game)
else()
  # Until the game library exists the field builds on its own.
  add_library(tumble_playfield STATIC ${TUMBLE_PLAYFIELD_SOURCES})
  target_link_libraries(tumble_playfield PUBLIC tumble_engine_backends tumble_engine tumble_meta tumble_rules)
  tumble_target_defaults(tumble_playfield)
endif()

