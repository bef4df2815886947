# Windows on the smallest screen (1024 x 768) and, the same program again, on a large one.
zelvo_test(tst_pencereler GUI WEBENGINE
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_pencereler.cpp
  LIBS zui zstandin
  TIMEOUT 300)
if(TARGET tst_pencereler)
  target_compile_definitions(tst_pencereler PRIVATE ZELVO_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts")
  set_property(TEST tst_pencereler APPEND PROPERTY ENVIRONMENT "ZELVO_TEST_EKRAN=1024x768")
  add_test(NAME tst_pencereler_genis COMMAND tst_pencereler)
  set(_genis_env "QT_QPA_PLATFORM=offscreen" "ZELVO_TEST_EKRAN=1920x1080" ${ZELVO_SANITIZER_ENV_WEBENGINE})
  set_tests_properties(tst_pencereler_genis PROPERTIES ENVIRONMENT "${_genis_env}" LABELS gui TIMEOUT 300)
endif()
