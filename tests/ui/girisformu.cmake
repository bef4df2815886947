zelvo_test(tst_girisformu GUI WEBENGINE
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_girisformu.cpp
  LIBS zui zstandin
  TIMEOUT 600)
