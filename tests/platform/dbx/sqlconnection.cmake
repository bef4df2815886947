zelvo_test(tst_sqlconnection SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sqlconnection.cpp LIBS zstandincore zserver zdbx)
