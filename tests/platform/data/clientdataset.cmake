zelvo_test(tst_clientdataset SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_clientdataset.cpp LIBS zdata Qt6::Concurrent)
