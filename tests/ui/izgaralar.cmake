zelvo_test(tst_izgaralar GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_izgaralar.cpp
  LIBS zui zstandin
  TIMEOUT 300)
if(TARGET tst_izgaralar)
  target_compile_definitions(tst_izgaralar PRIVATE ZELVO_IZGARA_KAYDI="${CMAKE_SOURCE_DIR}/tests/ui/izgaralar.txt")
endif()
