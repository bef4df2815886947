zelvo_test(tst_listeyukleme GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_listeyukleme.cpp
  LIBS zui
  TIMEOUT 120)
