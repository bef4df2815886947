zelvo_test(tst_standincore SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_standincore.cpp LIBS zstandincore zserver zdbx)
