zelvo_test(tst_demo GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_demo.cpp
  LIBS zui zstandin
  LOCK port9090
  TIMEOUT 600)
