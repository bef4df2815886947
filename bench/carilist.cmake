# The customer selection's list with 10,000 accounts and the order balances with 5,000
# lines, from the server's answer to the first painted row (and the totals), against the
# bare loopback transfer of the same answer; memory the loaded dataset adds. Run
# build/bench/bench_carilist by hand.
if(TARGET zui AND TARGET zstandin)
  add_executable(bench_carilist ${CMAKE_CURRENT_LIST_DIR}/bench_carilist.cpp)
  target_link_libraries(bench_carilist PRIVATE zui zstandin benchmark::benchmark)
endif()
