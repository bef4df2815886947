zelvo_test(tst_asyncresim GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_asyncresim.cpp LIBS zserver zstandin)
