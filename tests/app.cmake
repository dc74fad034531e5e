# The game as the shared library a phone's activity loads.
if(TARGET tumble_app)
  tumble_add_gtest(tumble_app_library_tests
    SOURCES Engine/App/AppLibraryTest.cpp
    LIBS ${CMAKE_DL_LIBS} Threads::Threads
    LABELS integration
  )
  target_compile_definitions(tumble_app_library_tests PRIVATE TUMBLE_APP_LIBRARY="$<TARGET_FILE:tumble_app>")
  add_dependencies(tumble_app_library_tests tumble_app)
endif()
