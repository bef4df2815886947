zelvo_test(tst_dbxtable SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dbxtable.cpp LIBS zdbx)
