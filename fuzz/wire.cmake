# The client's decoding of server answers: an answer body read for one method of the
# contract exactly as a command reads it after the transfer, compiled into the target with
# the connection layer so that libFuzzer sees their branches.
find_package(CURL REQUIRED)
file(GLOB _zelvo_fuzz_wire_dbx CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/dbx/*.cpp)
file(GLOB _zelvo_fuzz_wire_rtl CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/rtl/*.cpp)
zelvo_fuzzer(fuzz_wire
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/wire.cpp
    ${_zelvo_fuzz_wire_dbx}
    ${_zelvo_fuzz_wire_rtl}
    ${CMAKE_SOURCE_DIR}/server/servercontract.cpp
    ${CMAKE_SOURCE_DIR}/server/baglantiu.cpp
    ${CMAKE_SOURCE_DIR}/server/mobilstokunit.cpp
  LIBS Qt6::Core CURL::libcurl)
