# The screen framework, presentation services, widgets and reward flights.
tumble_add_gtest(tumble_framework_tests
  SOURCES
    Framework/Core/IdListTest.cpp
    Framework/Core/SingletonTest.cpp
    Framework/Core/StateManagerTest.cpp
    Framework/Core/SmallToolsTest.cpp
    Framework/Core/CameraManagerTest.cpp
    Framework/FX/HapticManagerTest.cpp
    Framework/UI/UIManagerTest.cpp
    Framework/UI/SafeAreaTest.cpp
    Framework/Sound/SoundManagerTest.cpp
    Framework/Pool/PoolTest.cpp
    Framework/FX/ParticleManagerTest.cpp
  LIBS tumble_game
  LABELS ui
)

tumble_add_gtest(tumble_framework_ui_tests
  SOURCES
    UI/ActionPopupTest.cpp
    UI/TimeSpanExtensionsTest.cpp
    UI/UITextTest.cpp
    UI/WidgetsTest.cpp
    UI/FlightsTest.cpp
    UI/InfoBubbleOverlayTest.cpp
    UI/Rewards/PayoutCounterTest.cpp
    UI/Rewards/RewardContainerTest.cpp
    UI/Rewards/RewardOverlayTest.cpp
    UI/Rewards/WeeklyRewardOverlayTest.cpp
    UI/MotionWidgetsTest.cpp
    Controllers/Scenes/OverlayAnimatorTest.cpp
    Features/ListView/ListViewTest.cpp
    Localize/StaticLocalizerTest.cpp
    Localize/LanguageSwitchTest.cpp
    Localize/LocalizedGlyphsTest.cpp
  LIBS tumble_game
  LABELS ui
)
