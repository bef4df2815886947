zelvo_test(tst_duyuru GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_duyuru.cpp
  LIBS zui zstandin
  TIMEOUT 600)
if(TARGET tst_duyuru)
  target_compile_definitions(tst_duyuru PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
endif()
