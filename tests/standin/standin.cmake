# The whole stand-in server over loopback: database, methods and web site.
zelvo_test(tst_standin
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_standin.cpp ${CMAKE_CURRENT_LIST_DIR}/standinsunucu.h
  LIBS zstandin
  TIMEOUT 300)
if(TARGET tst_standin AND TARGET zelvo-standin)
  target_compile_definitions(tst_standin PRIVATE ZELVO_STANDIN_EXE="$<TARGET_FILE:zelvo-standin>")
  add_dependencies(tst_standin zelvo-standin)
endif()
# Its own picture and document writers and the line amounts.
zelvo_test(tst_standinbelgeler
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_standinbelgeler.cpp
  LIBS zstandin)
