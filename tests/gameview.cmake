# The game view, its popups and HUD widgets, driven headless through scripted pointer input.
if(TARGET tumble_game)
  tumble_add_gtest(tumble_gameview_tests
    SOURCES
      Controllers/Views/GameViewTest.cpp
      Controllers/Views/GameGlContextTest.cpp
      Controllers/Views/GameViewTutorialsTest.cpp
      Controllers/Views/GameSceneTest.cpp
      Controllers/Views/GameLosePopupTest.cpp
      Controllers/Views/MainViewTest.cpp
      Controllers/Views/MetagamePopupsTest.cpp
      Controllers/Scenes/StartupSceneTest.cpp
      Controllers/Views/SettingsPopupTest.cpp
      Controllers/Views/PlayerEditionPopupTest.cpp
      Controllers/Views/LanguagesPopupTest.cpp
      Controllers/Views/AppRatingPopupTest.cpp
      Controllers/Views/DebuggerPopupTest.cpp
      UI/ComboBarTest.cpp
      UI/HudIconsTest.cpp
      UI/StorageBarTest.cpp
      UI/TimeLabelTest.cpp
      UI/TutorialOverlaysTest.cpp
    LIBS tumble_game
    LABELS ui
  )
  # The metagame's claims are checked on a save made with tumble-profile.
  if(TARGET tumble-profile)
    target_compile_definitions(tumble_gameview_tests PRIVATE TUMBLE_PROFILE_BINARY="$<TARGET_FILE:tumble-profile>")
    add_dependencies(tumble_gameview_tests tumble-profile)
  endif()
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
  # Ten whole game runs (about two minutes of CPU under the sanitizers): label slow, their own command.
  tumble_add_gtest(tumble_localized_shot_tests
    SOURCES Localize/LocalizedScreenshotTest.cpp
    LIBS tumble_core
    LABELS ui slow
  )
  target_compile_definitions(tumble_localized_shot_tests PRIVATE TUMBLE_GAME_BINARY="$<TARGET_FILE:tumble>")
  add_dependencies(tumble_localized_shot_tests tumble)
endif()

# The teams and rankings panels and their popups on the program's own scene, against a real
# tumble-server started by the tests.
if(TARGET tumble_game AND TARGET tumble-server)
  pkg_check_modules(TUMBLE_SOCIAL_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  tumble_add_gtest(tumble_social_tests
    SOURCES
      Controllers/Views/TeamsViewTest.cpp
      Controllers/Views/TeamInfosPopupTest.cpp
      Controllers/Views/MyTeamPanelTest.cpp
      Controllers/Views/LeaderboardViewTest.cpp
    LIBS tumble_game tumble_server_support PkgConfig::TUMBLE_SOCIAL_HTTPLIB
    LABELS ui integration
  )
  target_compile_definitions(tumble_social_tests PRIVATE TUMBLE_SERVER_BINARY="$<TARGET_FILE:tumble-server>")
  add_dependencies(tumble_social_tests tumble-server)
endif()
