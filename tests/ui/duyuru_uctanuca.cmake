zelvo_test(tst_duyuru_uctanuca XVFB WEBENGINE
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_duyuru_uctanuca.cpp
  LIBS zui zstandin
  LOCK port9090
  TIMEOUT 600)
if(TARGET tst_duyuru_uctanuca)
  target_compile_definitions(tst_duyuru_uctanuca PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
endif()
