zelvo_test(tst_unit1 GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_unit1.cpp
  LIBS zui zstandin
  LOCK port9090
  TIMEOUT 600)
