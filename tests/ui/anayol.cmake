zelvo_test(tst_anayol GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_anayol.cpp
  LIBS zui zstandin
  TIMEOUT 600)
if(TARGET tst_anayol)
  target_compile_definitions(tst_anayol PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
endif()
