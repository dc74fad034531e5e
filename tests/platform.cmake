tumble_add_gtest(tumble_platform_tests
  SOURCES
    Engine/Platform/PreferenceStoreTest.cpp
  LIBS tumble_platform
)
# The damage tests look at the file with SQLite's own check.
target_link_libraries(tumble_platform_tests PRIVATE SQLite::SQLite3)
