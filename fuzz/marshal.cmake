# The JSON object form reader and writer, compiled into the target so that libFuzzer sees
# their branches, with the record units whose classes the inputs name.
zelvo_fuzzer(fuzz_marshal
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/marshal.cpp
    ${CMAKE_SOURCE_DIR}/platform/dbx/jsonmarshal.cpp
    ${CMAKE_SOURCE_DIR}/platform/rtl/tobject.cpp
    ${CMAKE_SOURCE_DIR}/platform/rtl/floattext.cpp
    ${CMAKE_SOURCE_DIR}/server/baglantiu.cpp
    ${CMAKE_SOURCE_DIR}/server/mobilstokunit.cpp
  LIBS Qt6::Core
  LAYERS zdbx zrtl zserver)
