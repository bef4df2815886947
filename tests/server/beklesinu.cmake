zelvo_test(tst_beklesinu GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_beklesinu.cpp LIBS zserver)
