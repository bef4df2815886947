# The whole stand-in server over loopback: database, methods and web site.
zelvo_test(tst_standin
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_standin.cpp ${CMAKE_CURRENT_LIST_DIR}/standinsunucu.h
  LIBS zstandin
  TIMEOUT 300)
