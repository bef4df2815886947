zelvo_test(tst_bakiyesiparisler GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_bakiyesiparisler.cpp
  LIBS zui zstandin
  TIMEOUT 300)
if(TARGET tst_bakiyesiparisler)
  target_compile_definitions(tst_bakiyesiparisler PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
endif()
