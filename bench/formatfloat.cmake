# The number formatter on the amounts a grid shows, against Qt's own locale formatting.
add_executable(bench_formatfloat ${CMAKE_CURRENT_LIST_DIR}/bench_formatfloat.cpp)
target_link_libraries(bench_formatfloat PRIVATE zrtl benchmark::benchmark)
