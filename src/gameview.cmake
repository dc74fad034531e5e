# The game view, its popups and HUD widgets, the shell that runs levels until the home screen
# exists, and the autoplay.
set(TUMBLE_GAMEVIEW_SOURCES
  Controllers/Views/BoosterPopup.cpp
  Controllers/Views/CrownAssistFragment.cpp
  Controllers/Views/GameAnalytics.cpp
  Controllers/Views/GameLosePopup.cpp
  Controllers/Views/GameView.cpp
  Controllers/Views/GameViewTemplate.cpp
  Controllers/Views/GameWinPopup.cpp
  Controllers/Views/LeaveGameAsk.cpp
  Controllers/Views/PausePopup.cpp
  Controllers/Views/PerkBuyPopup.cpp
  Controllers/Views/MainView.cpp
  Controllers/Views/HomeView.cpp
  Controllers/Views/FreeLifesView.cpp
  Controllers/Views/FreeLifeListView.cpp
  Controllers/Views/FreeLifeListViewCell.cpp
  Controllers/Views/TeamsView.cpp
  Controllers/Views/TeamListView.cpp
  Controllers/Views/TeamListViewCell.cpp
  Controllers/Views/TeamInfosPopup.cpp
  Controllers/Views/TeamMemberListView.cpp
  Controllers/Views/TeamMemberListViewCell.cpp
  Controllers/Views/MyTeamPanel.cpp
  Controllers/Views/TeamLifeRequestListView.cpp
  Controllers/Views/TeamLifeRequestListViewCell.cpp
  Controllers/Views/LeaderboardView.cpp
  Controllers/Views/LeaderboardListView.cpp
  Controllers/Views/LeaderboardListViewCell.cpp
  Controllers/Views/StarTournamentPopup.cpp
  Controllers/Views/TournamentMemberListView.cpp
  Controllers/Views/TournamentMemberListViewCell.cpp
  Controllers/Views/OutOfLifePopup.cpp
  Controllers/Views/DailyGiftPopup.cpp
  Controllers/Views/ProgressPopup.cpp
  Controllers/Views/LevelChestPopup.cpp
  Controllers/Views/StarChestPopup.cpp
  Controllers/Views/CoinChallengePopup.cpp
  Controllers/Views/WeeklyChallengeIntroPopup.cpp
  Controllers/Views/WeeklyChallengePopup.cpp
  Controllers/Game/NextLevelPreloader.cpp
  Controllers/Scenes/GameScene.cpp
  Controllers/Scenes/ServiceHooks.cpp
  Controllers/Scenes/StartupScene.cpp
  Controllers/Scenes/StartupSceneController.cpp
  Controllers/Scenes/MainSceneController.cpp
  Controllers/Views/PrivacyPopup.cpp
  Controllers/Views/GameShell.cpp
  Controllers/Views/GameAutoplay.cpp
)
set(TUMBLE_GAMEVIEW_UI_SOURCES
  UI/BoosterButton.cpp
  UI/BoosterFragment.cpp
  UI/ComboBar.cpp
  UI/GameTexts.cpp
  UI/HudIcons.cpp
  UI/HudResources.cpp
  UI/ItemCounter.cpp
  UI/ItemCounterPanel.cpp
  UI/JokerButton.cpp
  UI/StarCounter.cpp
  UI/StorageBar.cpp
  UI/StorageSlot.cpp
  UI/TimeLabel.cpp
  UI/LifeCounter.cpp
  UI/CurrencyCounter.cpp
  UI/MissionBadge.cpp
  UI/CrownBadge.cpp
  UI/WeeklyChallengeBadge.cpp
  UI/WeeklyChallengeLockedBadge.cpp
  UI/DailyGiftButton.cpp
  UI/WeeklyChallengeStepCell.cpp
  UI/SparkleEffects.cpp
  UI/CountdownFormat.cpp
  UI/NavigationBar.cpp
  UI/NavigationBarButton.cpp
  UI/ListScreenParts.cpp
  UI/ShinyEffect.cpp
)

# The settings, the name editor, the language list, the rating prompt and the debug tools.
list(APPEND TUMBLE_GAMEVIEW_SOURCES
  Controllers/Views/SettingsPopup.cpp
  Controllers/Views/PlayerEditionPopup.cpp
  Controllers/Views/LanguagesPopup.cpp
  Controllers/Views/AppRatingPopup.cpp
  Controllers/Views/DebuggerPopup.cpp
)
list(APPEND TUMBLE_GAMEVIEW_UI_SOURCES
  UI/Shine.cpp
)

if(TARGET tumble_game)
  # The widgets folder may already be gathered by the game library's own list.
  get_target_property(_tumble_game_sources tumble_game SOURCES)
  foreach(source ${TUMBLE_GAMEVIEW_UI_SOURCES})
    if(NOT "${CMAKE_CURRENT_SOURCE_DIR}/${source}" IN_LIST _tumble_game_sources AND NOT source IN_LIST _tumble_game_sources)
      list(APPEND TUMBLE_GAMEVIEW_SOURCES ${source})
    endif()
  endforeach()
  target_sources(tumble_game PRIVATE ${TUMBLE_GAMEVIEW_SOURCES})
endif()
