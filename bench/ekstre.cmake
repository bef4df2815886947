# The account statement of 50,000 rows: the answer's decode, the running-balance pass, and
# the whole road from showing the tab to the first painted row with the longest stall of
# the window's event loop meanwhile. Not a test: run build/bench/bench_ekstre by hand.
if(TARGET zui AND TARGET zstandin)
  add_executable(bench_ekstre ${CMAKE_CURRENT_LIST_DIR}/bench_ekstre.cpp)
  target_link_libraries(bench_ekstre PRIVATE zui zstandin zdbx benchmark::benchmark Qt6::Widgets)
endif()
