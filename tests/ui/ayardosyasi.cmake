zelvo_test(tst_ayardosyasi
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_ayardosyasi.cpp ${CMAKE_SOURCE_DIR}/ui/girisformu_ayar.cpp
          ${CMAKE_SOURCE_DIR}/ui/girisformu_ayar.h
  LIBS zrtl Qt6::Core)
