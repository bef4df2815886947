# The installation (cmake --install) into a fresh prefix: the client, the stand-in, the
# desktop entry and the icon, nothing else. The client is only installed with the widgets.
if(ZELVO_GUI)
  add_test(NAME tst_install
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/install-check)
  set_tests_properties(tst_install PROPERTIES LABELS install TIMEOUT 120)
endif()
