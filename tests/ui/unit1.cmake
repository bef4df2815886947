zelvo_test(tst_unit1 GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_unit1.cpp
  LIBS zui zstandin
  LOCK port9090
  TIMEOUT 600)
if(TARGET tst_unit1)
  target_compile_definitions(tst_unit1 PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
endif()
