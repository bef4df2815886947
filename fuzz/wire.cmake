# The client's decoding of server answers: an answer body read for one method of the
# contract exactly as a command reads it after the transfer, compiled into the target with
# the connection layer so that libFuzzer sees their branches.
find_package(CURL REQUIRED)
zelvo_library_sources(_zelvo_fuzz_wire_dbx zdbx)
zelvo_library_sources(_zelvo_fuzz_wire_rtl zrtl)
zelvo_fuzzer(fuzz_wire
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/wire.cpp
    ${_zelvo_fuzz_wire_dbx}
    ${_zelvo_fuzz_wire_rtl}
    ${CMAKE_SOURCE_DIR}/server/servercontract.cpp
    ${CMAKE_SOURCE_DIR}/server/baglantiu.cpp
    ${CMAKE_SOURCE_DIR}/server/mobilstokunit.cpp
  LIBS Qt6::Core CURL::libcurl
  LAYERS zdbx zrtl zserver)
