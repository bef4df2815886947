find_package(Threads REQUIRED)
pkg_check_modules(ZELVO_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
zelvo_test(tst_dbxwire
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dbxwire.cpp ${CMAKE_SOURCE_DIR}/standin/core/standinserver.cpp
  LIBS zserver zdbx PkgConfig::ZELVO_HTTPLIB Threads::Threads)
