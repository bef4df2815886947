# Pictures from outside: the header checks, compiled into the target so that libFuzzer
# sees their branches, in front of Qt's own readers.
zelvo_fuzzer(fuzz_picture SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
  ${CMAKE_SOURCE_DIR}/platform/gui/picturereader.cpp LIBS zrtl Qt6::Gui
  LAYERS zgui zrtl)
