# A 20,000-row, 40-column data packet: decoding it, assigning it to a dataset bound to a
# visible grid with the first screen painted, and scrolling the grid to the end; peak memory.
# Not a test: run build/bench/bench_grid by hand.
if(TARGET zgrid)
  add_executable(bench_grid ${CMAKE_CURRENT_LIST_DIR}/bench_grid.cpp)
  target_link_libraries(bench_grid PRIVATE zgrid zdbx benchmark::benchmark)
endif()
