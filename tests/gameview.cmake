# The game view, its popups and HUD widgets, driven headless through scripted pointer input.
if(TARGET tumble_game)
  tumble_add_gtest(tumble_gameview_tests
    SOURCES
      Controllers/Views/GameViewTest.cpp
      Controllers/Views/GameLosePopupTest.cpp
      UI/ComboBarTest.cpp
      UI/StorageBarTest.cpp
      UI/TimeLabelTest.cpp
    LIBS tumble_game
    LABELS ui
  )
endif()
