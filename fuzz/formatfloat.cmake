# The formatter's own source is compiled into the target so that libFuzzer sees its branches.
zelvo_fuzzer(fuzz_formatfloat SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_formatfloat.cpp
  ${CMAKE_SOURCE_DIR}/platform/rtl/formatfloat.cpp LIBS zrtl)
