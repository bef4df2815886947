zelvo_test(tst_seccari GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_seccari.cpp
  LIBS zui zstandin
  TIMEOUT 300)
if(TARGET tst_seccari)
  target_compile_definitions(tst_seccari PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
endif()
zelvo_test(tst_cari_uctanuca GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_cari_uctanuca.cpp
  LIBS zui zstandin
  LOCK port9090
  TIMEOUT 600)
