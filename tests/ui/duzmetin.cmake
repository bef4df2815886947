zelvo_test(tst_duzmetin GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_duzmetin.cpp
  LIBS zui zstandin
  TIMEOUT 600)
