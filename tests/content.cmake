# The generated game content: every item has its mesh, collider and icon, the id lists and clips are
# there, and the check itself notices damaged content. Plain python3, no extra packages.
find_program(TUMBLE_PYTHON3 python3)
if(TUMBLE_PYTHON3)
  add_test(NAME content.check
    COMMAND ${TUMBLE_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/content/check)
  add_test(NAME content.check_catches_damage
    COMMAND ${TUMBLE_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/content/test_check.py)
  # Every key the code uses is in every string file, none is empty, placeholders match English.
  add_test(NAME strings.check
    COMMAND ${TUMBLE_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/content/strings-missing --check)
  add_test(NAME strings.check_catches_damage
    COMMAND ${TUMBLE_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/content/test_strings_missing.py)
  set_tests_properties(content.check content.check_catches_damage strings.check strings.check_catches_damage
    PROPERTIES LABELS unit TIMEOUT 60)
else()
  message(WARNING "python3 not found: the content checks are not run")
endif()
