tumble_add_gtest(tumble_platform_tests
  SOURCES
    Engine/Platform/PreferenceStoreTest.cpp
  LIBS tumble_platform
)
