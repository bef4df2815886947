# Load on the whole stand-in server (50 clients: search, basket add, basket reload).
# Not a test: run build/bench/bench_standin by hand (ZELVO_BENCH_SECONDS sets the time).
if(TARGET zstandin)
  add_executable(bench_standin ${CMAKE_CURRENT_LIST_DIR}/bench_standin.cpp)
  target_link_libraries(bench_standin PRIVATE zstandin benchmark::benchmark)
endif()
