# The platform services the game reaches through Engine/Platform: the preference store and the data
# folder, the device locale, the culture names and plural rules. Only this layer includes SQLite and ICU.
find_package(SQLite3 QUIET)
if(NOT TARGET SQLite::SQLite3)
  pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
  add_library(SQLite::SQLite3 ALIAS PkgConfig::SQLITE3)
endif()

# Plural rules and display names for menus live in ICU's i18n part.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-i18n icu-uc)

add_library(tumble_platform STATIC
  Engine/Platform/CultureNames.cpp
  Engine/Platform/DataFolder.cpp
  Engine/Platform/NativeLocale.cpp
  Engine/Platform/Plural.cpp
  Engine/Platform/PreferenceStore.cpp
)
target_link_libraries(tumble_platform PUBLIC tumble_core PRIVATE SQLite::SQLite3 PkgConfig::ICU)
tumble_target_defaults(tumble_platform)
