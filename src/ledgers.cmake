# The metagame ledgers (chests, daily gift, crown assist, challenges), the feature gates, the booster
# service, the special items a level receives and the level-end booking. They live in the metagame
# library.
if(TARGET tumble_meta)
  target_sources(tumble_meta PRIVATE
    Features/Metagameplay/LocalCalendar.cpp
    Features/ProgressScales/ProgressScaleStep.cpp
    Features/ProgressScales/FiniteProgressScale.cpp
    Features/ProgressScales/InfiniteProgressScale.cpp
    Features/Chests/ChestRewardComputer.cpp
    Features/Chests/LevelChestState.cpp
    Features/Chests/LevelChestProgressComputer.cpp
    Features/Chests/LevelChestLedger.cpp
    Features/Chests/StarChestState.cpp
    Features/Chests/StarChestProgressComputer.cpp
    Features/Chests/StarChestLedger.cpp
    Features/CrownAssist/CrownAssistState.cpp
    Features/CrownAssist/CrownAssistLedger.cpp
    Features/DailyGift/DailyGiftState.cpp
    Features/DailyGift/DailyGiftLedger.cpp
    Features/CoinChallenge/CoinChallengeState.cpp
    Features/CoinChallenge/CoinChallengeProgressComputer.cpp
    Features/CoinChallenge/CoinChallengeLedger.cpp
    Features/WeeklyChallenge/ItemTypeCollection.cpp
    Features/WeeklyChallenge/WeeklyChallengeState.cpp
    Features/WeeklyChallenge/WeeklyChallengeLedger.cpp
    Appendix/Timeline.cpp
    Appendix/BoosterManager.cpp
    Appendix/SpecialItemGeneration.cpp
    Appendix/MetagameServices.cpp
    Appendix/LevelEndBooking.cpp
    Appendix/LedgerClaims.cpp
  )
  target_link_libraries(tumble_meta PUBLIC tumble_rules)
endif()
