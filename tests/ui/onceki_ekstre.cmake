zelvo_test(tst_onceki_ekstre GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_onceki_ekstre.cpp
  LIBS zui zstandin
  TIMEOUT 600)
zelvo_test(tst_onceki_uctanuca GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_onceki_uctanuca.cpp
  LIBS zui zstandin
  LOCK port9090
  TIMEOUT 600)
if(TARGET tst_onceki_uctanuca)
  target_compile_definitions(tst_onceki_uctanuca PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
endif()
