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
