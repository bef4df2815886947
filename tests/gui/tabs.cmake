zelvo_test(tst_tabs GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tabs.cpp ${CMAKE_CURRENT_LIST_DIR}/tabsdemo.cpp
          ${CMAKE_SOURCE_DIR}/ui/Vcl.Styles.ColorTabs.cpp ${CMAKE_SOURCE_DIR}/ui/Vcl.Styles.ColorTabs.h
  LIBS zwidgets Qt6::Widgets)
