zelvo_test(tst_dosyaindir GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_dosyaindir.cpp
  LIBS zui zstandin z)
