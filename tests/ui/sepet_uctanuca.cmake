zelvo_test(tst_sepet_uctanuca GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_sepet_uctanuca.cpp
  LIBS zui zstandin
  LOCK port9090
  TIMEOUT 600)
