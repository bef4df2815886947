zelvo_test(tst_guiservices GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_guiservices.cpp LIBS zgui)
zelvo_test(tst_picturereader SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_picturereader.cpp LIBS zgui)
