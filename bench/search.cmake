# The catalogue search in the real main window (offscreen): Enter to the first painted row
# of a 20,000-item result, the main thread's longest stall meanwhile, and the bare transfer
# of the same answer. Not a test: run build/bench/bench_search by hand.
if(TARGET zui AND TARGET zstandin)
  add_executable(bench_search ${CMAKE_CURRENT_LIST_DIR}/bench_search.cpp)
  target_link_libraries(bench_search PRIVATE zui zstandin Qt6::Test benchmark::benchmark)
  # The program's heap settings, made as the program makes them.
  target_include_directories(bench_search PRIVATE ${CMAKE_SOURCE_DIR}/app)
  # The tests' recording message presenter answers the boxes of the window it drives.
  target_include_directories(bench_search PRIVATE "${ZELVO_LAYERS_DIR}/tests")
endif()
