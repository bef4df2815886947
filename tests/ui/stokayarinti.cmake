zelvo_test(tst_stokayarinti GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_stokayarinti.cpp
  LIBS zui zstandin
  TIMEOUT 300)
if(TARGET tst_stokayarinti)
  target_compile_definitions(tst_stokayarinti PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
endif()
