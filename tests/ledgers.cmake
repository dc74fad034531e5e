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

# Runs the built tumble-profile on temporary save folders.
tumble_add_gtest(tumble_profile_tests
  SOURCES tools/profile/TumbleProfileTest.cpp
  LIBS tumble_meta
  LABELS integration
)
add_dependencies(tumble_profile_tests tumble-profile)
target_compile_definitions(tumble_profile_tests PRIVATE TUMBLE_PROFILE_BINARY="$<TARGET_FILE:tumble-profile>")
# The damaged-save cases build foreign databases with SQLite itself.
target_link_libraries(tumble_profile_tests PRIVATE SQLite::SQLite3)
