tumble_add_gtest(tumble_playfield_tests
  SOURCES
    Controllers/Game/PlaygroundManagerTest.cpp
    Controllers/Game/PickingDetectorTest.cpp
    Controllers/Game/ItemPropTest.cpp
    Controllers/Game/GameAnimatorTest.cpp
    Controllers/Game/FeedbacksTest.cpp
    Controllers/Game/ItemContentTest.cpp
    Controllers/Game/PlayfieldRenderTest.cpp
  LIBS tumble_playfield
  LABELS ui
)
