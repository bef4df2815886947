zelvo_test(tst_iletisim GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_iletisim.cpp
  LIBS zui zstandin
  TIMEOUT 600)
if(TARGET tst_iletisim)
  target_compile_definitions(tst_iletisim PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
endif()
