# The screen framework, presentation services, widgets and reward flights.
tumble_add_gtest(tumble_framework_tests
  SOURCES
    Framework/Core/IdListTest.cpp
    Framework/Core/SingletonTest.cpp
    Framework/Core/StateManagerTest.cpp
    Framework/UI/UIManagerTest.cpp
    Framework/UI/SafeAreaTest.cpp
  LIBS tumble_game
  LABELS ui
)
