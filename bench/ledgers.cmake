# `tumble-profile show` of a full profile, in process and as a program (release build).
tumble_add_benchmark(tumble_ledgers_bench
  SOURCES
    LedgerShowBench.cpp
    ${CMAKE_SOURCE_DIR}/tools/profile/ProfileOptions.cpp
    ${CMAKE_SOURCE_DIR}/tools/profile/ProfileSession.cpp
    ${CMAKE_SOURCE_DIR}/tools/profile/ProfileReport.cpp
  LIBS tumble_meta
)
target_include_directories(tumble_ledgers_bench PRIVATE ${CMAKE_SOURCE_DIR}/tools/profile)
target_compile_definitions(tumble_ledgers_bench PRIVATE TUMBLE_PROFILE_BINARY="$<TARGET_FILE:tumble-profile>")
add_dependencies(tumble_ledgers_bench tumble-profile)
