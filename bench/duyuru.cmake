# The announcements tab with 50 announcements of about 200 KB pictures each: the longest
# stall of the main thread during a whole load (rows replaced, first screen painted), the
# main thread's share alone, and the work part. Not a test: run build/bench/bench_duyuru by hand.
if(TARGET zui AND TARGET zstandin)
  add_executable(bench_duyuru ${CMAKE_CURRENT_LIST_DIR}/bench_duyuru.cpp)
  target_link_libraries(bench_duyuru PRIVATE zui zstandin benchmark::benchmark)
endif()
