zelvo_test(tst_webview XVFB WEBENGINE TIMEOUT 120 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_webview.cpp LIBS zwidgets Qt6::Widgets)
