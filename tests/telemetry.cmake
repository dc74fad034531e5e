# The telemetry: analytics engines, crash reports, the remote configuration, attribution and
# notifications. Those that start a tumble-server or a D-Bus daemon are `integration`.
tumble_add_gtest(tumble_analytics_tests
  SOURCES
    Analytics/AnalyticsTest.cpp
    Analytics/GameAnalyticsEngineTest.cpp
  LIBS tumble_analytics
)

tumble_add_gtest(tumble_crash_tests
  SOURCES Engine/Platform/CrashHandlerTest.cpp
  LIBS tumble_crash
)

tumble_add_gtest(tumble_telemetry_meta_tests
  SOURCES
    Appendix/AppToolkitTest.cpp
    Appendix/NotificationsTest.cpp
  LIBS tumble_meta
)

if(TARGET tumble-server)
  find_package(SQLite3 REQUIRED)
  tumble_add_gtest(tumble_telemetry_online_tests
    SOURCES
      Analytics/FirebaseAnalyticsEngineTest.cpp
      Appendix/AppLifecycleTest.cpp
      Appendix/AttributionManagerTest.cpp
      Appendix/BackendRemoteConfigServiceTest.cpp
    LIBS tumble_online tumble_server_support PkgConfig::TUMBLE_ONLINE_HTTPLIB SQLite::SQLite3 OpenSSL::SSL
    LABELS integration threads
  )
  target_compile_definitions(tumble_telemetry_online_tests PRIVATE TUMBLE_SERVER_BINARY="$<TARGET_FILE:tumble-server>")
  add_dependencies(tumble_telemetry_online_tests tumble-server)

  # Crashes child processes on purpose: the crash handler names the frames with allocations no signal
  # handler should make (on purpose, after the safe part), which ThreadSanitizer would stop; so these
  # are not of the threads label.
  tumble_add_gtest(tumble_crash_upload_tests
    SOURCES Appendix/CrashReportsTest.cpp
    LIBS tumble_online tumble_crash tumble_server_support SQLite::SQLite3 OpenSSL::SSL
    LABELS integration
  )
  target_compile_definitions(tumble_crash_upload_tests PRIVATE TUMBLE_SERVER_BINARY="$<TARGET_FILE:tumble-server>")
  add_dependencies(tumble_crash_upload_tests tumble-server)
endif()

# A private dbus-daemon and a notification service of the test's own on it.
pkg_check_modules(TUMBLE_TEST_GIO REQUIRED IMPORTED_TARGET gio-2.0)
tumble_add_gtest(tumble_notify_tests
  SOURCES
    Engine/Platform/NotificationsTest.cpp
  LIBS tumble_notify PkgConfig::TUMBLE_TEST_GIO
  LABELS integration threads
)
tumble_add_gtest(tumble_notification_scheduler_tests
  SOURCES
    Appendix/NotificationSchedulerTest.cpp
  LIBS tumble_game PkgConfig::TUMBLE_TEST_GIO
  LABELS integration threads
)

# The game run headless against a real tumble-server; each run plays a few levels (about 10 s each).
if(TARGET tumble AND TARGET tumble-server)
  tumble_add_gtest(tumble_telemetry_run_tests
    SOURCES Controllers/Views/TelemetryRunTest.cpp
    LIBS tumble_crash tumble_meta tumble_server_support SQLite::SQLite3
    LABELS integration
  )
  target_compile_definitions(tumble_telemetry_run_tests PRIVATE
    TUMBLE_GAME_BINARY="$<TARGET_FILE:tumble>"
    TUMBLE_SERVER_BINARY="$<TARGET_FILE:tumble-server>")
  add_dependencies(tumble_telemetry_run_tests tumble tumble-server)
endif()

tumble_add_gtest(tumble_game_analytics_tests
  SOURCES Controllers/Views/GameAnalyticsTest.cpp Appendix/SettingsNotificationsTest.cpp
  LIBS tumble_game
)
