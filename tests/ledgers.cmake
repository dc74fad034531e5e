# Tests of the metagame ledgers, the feature gates, the booster service, special items and tumble-profile.
tumble_add_gtest(tumble_ledgers_tests
  SOURCES
    Features/Metagameplay/LocalCalendarTest.cpp
    Features/ProgressScales/ProgressScaleTest.cpp
    Features/Chests/LevelChestLedgerTest.cpp
    Features/Chests/StarChestLedgerTest.cpp
    Features/Chests/ChestRewardComputerTest.cpp
    Features/DailyGift/DailyGiftLedgerTest.cpp
    Features/CrownAssist/CrownAssistLedgerTest.cpp
    Features/CoinChallenge/CoinChallengeLedgerTest.cpp
    Features/WeeklyChallenge/WeeklyChallengeLedgerTest.cpp
    Appendix/TimelineTest.cpp
    Appendix/BoosterManagerTest.cpp
    Appendix/SpecialItemGenerationTest.cpp
    Appendix/LevelEndBookingTest.cpp
  LIBS tumble_meta
)
