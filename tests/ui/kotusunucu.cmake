zelvo_test(tst_kotusunucu GUI WEBENGINE
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_kotusunucu.cpp
  LIBS zui zstandin
  LOCK port9090
  TIMEOUT 600)
