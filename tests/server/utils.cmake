# Support routines: message box, rounding, hexadecimal texts, folders, dataset checks,
# the connection with retries (against loopback ports of the test).
zelvo_test(tst_utils GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_utils.cpp LIBS zserver)
zelvo_test(tst_baglantikur GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_baglantikur.cpp LIBS zserver zstandin TIMEOUT 120)
# The one way the screens call the server: open, proxy, call, close on every path.
zelvo_test(tst_sunucucagri GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sunucucagri.cpp LIBS zserver zstandin TIMEOUT 120)
