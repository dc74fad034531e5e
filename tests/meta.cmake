tumble_add_gtest(tumble_meta_tests
  SOURCES
    Storage/PrefStorageTest.cpp
    Storage/BinaryDateTest.cpp
    Storage/FileStorageTest.cpp
    Features/Timers/TimerManagerTest.cpp
    Features/Economy/WalletTest.cpp
    Features/Economy/PayoutProviderTest.cpp
    Features/Lives/LivesManagerTest.cpp
  LIBS tumble_meta
)
