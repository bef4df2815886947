zelvo_test(tst_etiketler
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_etiketler.cpp
  LIBS Qt6::Core)
if(TARGET tst_etiketler)
  target_compile_definitions(tst_etiketler PRIVATE ZELVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
