# StokAraGetir over loopback: call to dataset-ready table versus the bare HTTP transfer.
add_executable(bench_stokara ${CMAKE_CURRENT_LIST_DIR}/bench_stokara.cpp)
target_link_libraries(bench_stokara PRIVATE zstandincore zserver zdbx benchmark::benchmark)
