# The maintainers' architecture notes and README's layout against the tree (no build
# needed): the documents as they stand, and a table of drifts that the check must find.
find_program(ZELVO_DOCS_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZELVO_DOCS_PYTHON3)
  set(ZELVO_DOCS_PYTHON3 python3)
endif()
add_test(NAME tst_architecture
  COMMAND ${ZELVO_DOCS_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_architecture.py ${CMAKE_SOURCE_DIR})
add_test(NAME tst_architecture_drift
  COMMAND ${ZELVO_DOCS_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_architecture.py ${CMAKE_SOURCE_DIR} --drift)
set_tests_properties(tst_architecture tst_architecture_drift PROPERTIES LABELS docs TIMEOUT 60)
