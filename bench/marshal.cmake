# JSON object form of a 10,000-line basket list: writing, reading into objects, and the
# bare RapidJSON parse of the same text for comparison. Run build/bench/bench_marshal.
add_executable(bench_marshal ${CMAKE_CURRENT_LIST_DIR}/bench_marshal.cpp)
target_link_libraries(bench_marshal PRIVATE zserver zdbx zrtl benchmark::benchmark)
