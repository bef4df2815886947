zelvo_test(tst_guiservices GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_guiservices.cpp LIBS zgui)
zelvo_test(tst_picturereader SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_picturereader.cpp LIBS zgui)
# Input held by a foreground call, with real events of an X server.
pkg_check_modules(XCB_TEST IMPORTED_TARGET xcb)
if(XCB_TEST_FOUND)
  zelvo_test(tst_heldinput XVFB SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_heldinput.cpp LIBS zgui PkgConfig::XCB_TEST)
endif()
