zelvo_test(tst_dbxwire SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dbxwire.cpp LIBS zstandincore zserver zdbx)
