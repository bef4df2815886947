# The sanitizers' settings for a test of the sanitized build (empty in any other): what they
# report ends the test, and reports from outside the project are suppressed, each with its
# reason, by the files in tests/sanitizers/. ZELVO_SANITIZER_ENV is for every test; tests
# that start Qt's web engine take ZELVO_SANITIZER_ENV_WEBENGINE instead (zelvo_test's
# WEBENGINE), which also leaves out ASan's new-delete-type-mismatch: the engine itself
# frees some of its objects with a size other than the one they were made with, and ASan
# cannot suppress that report by a suppression file, only switch it off. Where such a
# test runs on a real X display (XVFB), the engine draws through Mesa's software OpenGL
# driver, which leaks a few blocks and is unloaded before the leak check at exit, so
# that no suppression can name it: leaks are not checked there
# (ZELVO_SANITIZER_ENV_WEBENGINE_X11); the offscreen tests that start the engine check them.
set(ZELVO_SANITIZER_ENV)
set(ZELVO_SANITIZER_ENV_WEBENGINE)
set(ZELVO_SANITIZER_ENV_WEBENGINE_X11)
if(ZELVO_SANITIZE)
  set(_zelvo_others
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/ubsan.supp")
  set(ZELVO_SANITIZER_ENV "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1" ${_zelvo_others})
  set(ZELVO_SANITIZER_ENV_WEBENGINE "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:new_delete_type_mismatch=0" ${_zelvo_others})
  set(ZELVO_SANITIZER_ENV_WEBENGINE_X11 "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0" ${_zelvo_others})
endif()

# zelvo_test(<name> SOURCES ... LIBS ... [GUI] [XVFB] [WEBENGINE] [LOCK <resource>] [TIMEOUT <s>] [LABELS ...])
#   SOURCES the test's files; a header from outside tests/ listed here (the header of a unit
#         compiled into the test without its library) becomes visible to the test
#   GUI   the test needs widgets: skipped when ZELVO_GUI is off, runs on the offscreen platform;
#         labelled "gui" (scripts/test runs these once more pinned to one core)
#   XVFB  the test needs a real X display (web engine): runs under xvfb-run
#   WEBENGINE the test starts Qt's web engine (its sanitizer settings differ, see above)
#   LOCK  tests sharing a resource (the fixed client port 9090) never run at the same time
# A sanitized build defines ZELVO_SANITIZED for its tests.
function(zelvo_test name)
  cmake_parse_arguments(T "GUI;XVFB;WEBENGINE" "LOCK;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if((T_GUI OR T_XVFB) AND NOT ZELVO_GUI)
    return()
  endif()
  # A test file that is not there fails the configure (add_executable alone would only
  # fail the generation step, after a half-written build tree).
  foreach(src ${T_SOURCES})
    if(NOT EXISTS "${src}" AND NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
      message(FATAL_ERROR "zelvo_test(${name}): source ${src} does not exist")
    endif()
  endforeach()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  # A test sees the tests' helpers and the layers it links. A unit compiled into the test
  # without its library lists its header among the sources; that header alone is added.
  target_include_directories(${name} PRIVATE "${ZELVO_LAYERS_DIR}/tests")
  set(units)
  foreach(src ${T_SOURCES})
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    string(FIND "${abs}" "${CMAKE_SOURCE_DIR}/tests/" in_tests)
    if(NOT abs MATCHES "\\.(cpp|c)$" AND NOT in_tests EQUAL 0)
      list(APPEND units "${abs}")
    endif()
  endforeach()
  if(units)
    file(REMOVE_RECURSE "${ZELVO_LAYERS_DIR}/${name}")
    zelvo_stage_headers(${name} ${units})
    target_include_directories(${name} PRIVATE "${ZELVO_LAYERS_DIR}/${name}")
  endif()
  if(T_XVFB)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set(env "QT_QPA_PLATFORM=offscreen")
  if(T_XVFB)
    set(env "QT_QPA_PLATFORM=xcb;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu")
  endif()
  if(T_WEBENGINE AND T_XVFB)
    list(APPEND env ${ZELVO_SANITIZER_ENV_WEBENGINE_X11})
  elseif(T_WEBENGINE)
    list(APPEND env ${ZELVO_SANITIZER_ENV_WEBENGINE})
  else()
    list(APPEND env ${ZELVO_SANITIZER_ENV})
  endif()
  if(ZELVO_SANITIZE)
    target_compile_definitions(${name} PRIVATE ZELVO_SANITIZED)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  if(T_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${T_LOCK})
  endif()
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
  if(T_GUI)
    list(APPEND T_LABELS gui)
  endif()
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

