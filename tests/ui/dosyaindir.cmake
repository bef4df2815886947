find_package(OpenSSL REQUIRED)
zelvo_test(tst_dosyaindir GUI
  SOURCES ${CMAKE_SOURCE_DIR}/tests/ui/tst_dosyaindir.cpp
  LIBS zui zstandin z OpenSSL::SSL OpenSSL::Crypto)
# The download's scheme is a build setting: http or https, any other value fails the
# configure (a fresh build tree that stops at the check).
add_test(NAME tst_dosyaindir_sema
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${CMAKE_BINARY_DIR}/dosyaindir-sema-denemesi
    -G ${CMAKE_GENERATOR} -DZELVO_UPDATE_SCHEME=ftp)
set_tests_properties(tst_dosyaindir_sema PROPERTIES
  PASS_REGULAR_EXPRESSION "ZELVO_UPDATE_SCHEME must be http or https" LABELS configure TIMEOUT 120)
