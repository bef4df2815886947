zelvo_test(tst_formatfloat SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_formatfloat.cpp LIBS zrtl)
