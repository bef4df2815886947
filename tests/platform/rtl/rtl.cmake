zelvo_test(tst_floattext SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_floattext.cpp LIBS zrtl)
zelvo_test(tst_datetime SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_datetime.cpp LIBS zrtl)
zelvo_test(tst_tobject SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_tobject.cpp LIBS zrtl)
zelvo_test(tst_log SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_log.cpp LIBS zrtl)
