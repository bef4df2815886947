zelvo_test(tst_baglantiu SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_baglantiu.cpp ${CMAKE_CURRENT_LIST_DIR}/recordtesting.h
           LIBS zserver zdbx zrtl)
zelvo_test(tst_mobilstokunit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mobilstokunit.cpp ${CMAKE_CURRENT_LIST_DIR}/recordtesting.h
           LIBS zserver zdbx zrtl)
