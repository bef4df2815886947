# StokAraGetir over loopback: call to dataset-ready table versus the bare HTTP transfer.
find_package(Threads REQUIRED)
pkg_check_modules(ZELVO_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_executable(bench_stokara ${CMAKE_CURRENT_LIST_DIR}/bench_stokara.cpp ${CMAKE_SOURCE_DIR}/standin/core/standinserver.cpp)
target_link_libraries(bench_stokara PRIVATE zserver zdbx benchmark::benchmark PkgConfig::ZELVO_HTTPLIB Threads::Threads)
