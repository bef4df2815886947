# Proxy and contract tests run against the stand-in's protocol core, compiled in so that
# they do not depend on the rest of the stand-in server.
find_package(Threads REQUIRED)
pkg_check_modules(ZELVO_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
zelvo_test(tst_proxim
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_proxim.cpp ${CMAKE_SOURCE_DIR}/standin/core/standinserver.cpp
  LIBS zserver zdbx PkgConfig::ZELVO_HTTPLIB Threads::Threads)
zelvo_test(tst_servercontract
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_servercontract.cpp ${CMAKE_SOURCE_DIR}/standin/core/standinserver.cpp
  LIBS zserver zdbx PkgConfig::ZELVO_HTTPLIB Threads::Threads)
