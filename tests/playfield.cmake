tumble_add_gtest(tumble_playfield_tests
  SOURCES
    Controllers/Game/PlaygroundManagerTest.cpp
  LIBS tumble_playfield
  LABELS ui
)
