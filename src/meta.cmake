# Storage and the metagame's services: preference keys, wallet, payouts, timers, lives, the player.
add_library(tumble_meta STATIC
  Storage/BinaryDate.cpp
  Storage/FileStorage.cpp
  Storage/PrefStorage.cpp
  Features/Timers/Timer.cpp
  Features/Timers/TimerCollection.cpp
  Features/Timers/TimerManager.cpp
  Features/Economy/Currency.cpp
  Features/Economy/CurrencyExtensions.cpp
  Features/Economy/LedgerTables.cpp
  Features/Economy/Payout.cpp
  Features/Economy/PayoutProvider.cpp
  Features/Economy/PayoutType.cpp
  Features/Economy/Reward.cpp
  Features/Economy/RewardCollection.cpp
  Features/Economy/Wallet.cpp
  Features/Lives/LivesManager.cpp
  Features/Localization/LanguageList.cpp
  Features/Localization/LocaleManager.cpp
  Localize/Localizer.cpp
  Appendix/AppStats.cpp
  Appendix/Player.cpp
  Appendix/Privacy.cpp
  Appendix/Debugger.cpp
  Framework/Save/SaveManager.cpp
)
target_link_libraries(tumble_meta PUBLIC tumble_platform tumble_rules tumble_core)
tumble_target_defaults(tumble_meta)
