# The game view, its popups and HUD widgets, driven headless through scripted pointer input.
if(TARGET tumble_game)
  tumble_add_gtest(tumble_gameview_tests
    SOURCES
      Controllers/Views/GameViewTest.cpp
      Controllers/Views/GameViewTutorialsTest.cpp
      Controllers/Views/GameSceneTest.cpp
      Controllers/Views/GameLosePopupTest.cpp
      Controllers/Views/MainViewTest.cpp
      Controllers/Scenes/StartupSceneTest.cpp
      UI/ComboBarTest.cpp
      UI/HudIconsTest.cpp
      UI/StorageBarTest.cpp
      UI/TimeLabelTest.cpp
      UI/TutorialOverlaysTest.cpp
    LIBS tumble_game
    LABELS ui
  )
endif()

if(TARGET tumble AND TARGET tumble-server AND TARGET tumble-profile)
  tumble_add_gtest(tumble_gameview_run_tests
    SOURCES Controllers/Views/GameShellRunTest.cpp
    LIBS tumble_server_support tumble_core tumble_platform SQLite::SQLite3
    LABELS integration
  )
  target_compile_definitions(tumble_gameview_run_tests PRIVATE
    TUMBLE_GAME_BINARY="$<TARGET_FILE:tumble>"
    TUMBLE_PROFILE_BINARY="$<TARGET_FILE:tumble-profile>"
    TUMBLE_SERVER_BINARY="$<TARGET_FILE:tumble-server>"
    TUMBLE_SERVER_LEVELS_FILE="${TUMBLE_ASSETS_DIR}/levels/levels-v1.json")
  add_dependencies(tumble_gameview_run_tests tumble tumble-server tumble-profile)
endif()

# What the settings popup and the rating prompt stand on: links, support mail, the review flow.
if(TARGET tumble_game)
  tumble_add_gtest(tumble_settings_tests
    SOURCES
      Appendix/SettingsActionsTest.cpp
      Features/Reviews/AppReviewManagerTest.cpp
    LIBS tumble_game
    LABELS unit
  )
endif()

# The player's switches across restarts of the program.
if(TARGET tumble AND TARGET tumble-profile)
  tumble_add_gtest(tumble_settings_run_tests
    SOURCES Appendix/SettingsRunTest.cpp
    LIBS tumble_core
    LABELS integration
  )
  target_compile_definitions(tumble_settings_run_tests PRIVATE
    TUMBLE_GAME_BINARY="$<TARGET_FILE:tumble>"
    TUMBLE_PROFILE_BINARY="$<TARGET_FILE:tumble-profile>")
  add_dependencies(tumble_settings_run_tests tumble tumble-profile)
endif()

# The game itself in each shipped language: a screenshot through OpenGL offscreen, every glyph drawn.
if(TARGET tumble)
  tumble_add_gtest(tumble_localized_shot_tests
    SOURCES Localize/LocalizedScreenshotTest.cpp
    LIBS tumble_core
    LABELS ui
  )
  target_compile_definitions(tumble_localized_shot_tests PRIVATE TUMBLE_GAME_BINARY="$<TARGET_FILE:tumble>")
  add_dependencies(tumble_localized_shot_tests tumble)
endif()
