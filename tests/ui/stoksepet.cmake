zelvo_test(tst_stoksepet GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_stoksepet.cpp
  LIBS zui zstandin
  TIMEOUT 600)
if(TARGET tst_stoksepet)
  target_compile_definitions(tst_stoksepet PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
endif()
