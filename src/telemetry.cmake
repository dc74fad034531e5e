# The game's telemetry: the analytics library and its engines, the crash reports, the remote
# configuration's backend, attribution and notifications. The glue classes join the layers they
# belong to; the crash handler (Boost.Stacktrace) and the desktop notifications (libnotify) are
# platform libraries of their own, linked by the programs only, so the layers below stay free of them.

add_library(tumble_analytics STATIC
  Analytics/Analytics.cpp
  Analytics/AnalyticsJournal.cpp
  Analytics/AnalyticsValue.cpp
  Analytics/FirebaseAnalyticsEngine.cpp
  Analytics/GameAnalyticsEngine.cpp
)
target_include_directories(tumble_analytics PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tumble_analytics PUBLIC tumble_core)
tumble_target_defaults(tumble_analytics)

find_package(Boost 1.74 REQUIRED COMPONENTS stacktrace_backtrace)
add_library(tumble_crash STATIC
  Engine/Platform/CrashHandler.cpp
)
target_link_libraries(tumble_crash PUBLIC tumble_core PRIVATE Boost::stacktrace_backtrace ${CMAKE_DL_LIBS})
target_compile_definitions(tumble_crash PRIVATE BOOST_STACKTRACE_LINK)
tumble_target_defaults(tumble_crash)
target_link_libraries(tumble_crash PUBLIC tumble_platform)

# Where crash reports wait: plain files, no handler.
target_sources(tumble_platform PRIVATE Engine/Platform/CrashReportFolder.cpp)

pkg_check_modules(LIBNOTIFY REQUIRED IMPORTED_TARGET libnotify)
add_library(tumble_notify STATIC
  Engine/Platform/Notifications.cpp
)
target_link_libraries(tumble_notify PUBLIC tumble_core Threads::Threads PRIVATE PkgConfig::LIBNOTIFY)
tumble_target_defaults(tumble_notify)

# Launch days and user properties; the push token.
target_sources(tumble_meta PRIVATE
  Appendix/AppToolkit.cpp
  Appendix/Notifications.cpp
)
target_link_libraries(tumble_meta PUBLIC tumble_analytics)

# What reaches the backend: analytics batches, attribution, crash reports, the remote configuration,
# and the app's lifecycle that drives them.
target_sources(tumble_online PRIVATE
  Appendix/AppLifecycle.cpp
  Appendix/AttributionManager.cpp
  Appendix/BackendAnalyticsUplink.cpp
  Appendix/BackendRemoteConfigService.cpp
  Appendix/CrashReports.cpp
)

# The local notifications, on the desktop's service.
target_sources(tumble_game PRIVATE Appendix/NotificationScheduler.cpp Controllers/Views/ShellTelemetry.cpp)
target_link_libraries(tumble_game PUBLIC tumble_notify tumble_crash)
