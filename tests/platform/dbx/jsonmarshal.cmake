zelvo_test(tst_jsonmarshal SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_jsonmarshal.cpp LIBS zdbx zrtl)
