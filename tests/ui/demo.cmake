zelvo_test(tst_demo GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_demo.cpp
  LIBS zui zstandin
  LOCK port9090
  TIMEOUT 600)
if(TARGET tst_demo)
  target_compile_definitions(tst_demo PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
endif()
