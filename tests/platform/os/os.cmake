zelvo_test(tst_identity SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_identity.cpp LIBS zos)
zelvo_test(tst_osservices SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_osservices.cpp LIBS zos)
