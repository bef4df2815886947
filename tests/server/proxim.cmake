# Proxy and contract tests run against the stand-in's protocol core (its own library), so
# that they do not depend on the rest of the stand-in server.
zelvo_test(tst_proxim SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_proxim.cpp LIBS zstandincore zserver zdbx)
zelvo_test(tst_servercontract SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_servercontract.cpp LIBS zstandincore zserver zdbx)
