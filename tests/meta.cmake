tumble_add_gtest(tumble_meta_tests
  SOURCES
    Storage/PrefStorageTest.cpp
    Storage/PrefStorageKeysTest.cpp
    Storage/BinaryDateTest.cpp
    Storage/FileStorageTest.cpp
    Features/Timers/TimerManagerTest.cpp
    Features/Economy/WalletTest.cpp
    Features/Economy/PayoutProviderTest.cpp
    Features/Lives/LivesManagerTest.cpp
    Features/Localization/LocaleManagerTest.cpp
    Engine/Platform/CultureNamesTest.cpp
    Engine/Platform/PluralTest.cpp
    Localize/LocalizationFilesTest.cpp
    Appendix/PlayerTest.cpp
    Appendix/PrivacyTest.cpp
    Appendix/AppStatsTest.cpp
    Framework/Save/SaveManagerTest.cpp
  LIBS tumble_meta
)

# Forks a writer and kills it with SIGKILL several times; about two seconds.
tumble_add_gtest(tumble_meta_kill_tests
  SOURCES Storage/PrefStorageKillTest.cpp
  LIBS tumble_meta
  LABELS integration
)
