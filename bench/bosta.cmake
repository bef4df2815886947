# The idle main window's processor time before, during and after the contact page (a web
# view). Not a test: run build/bench/bench_bosta by hand under Xvfb.
if(TARGET zui AND TARGET zstandin)
  add_executable(bench_bosta ${CMAKE_CURRENT_LIST_DIR}/bench_bosta.cpp)
  target_link_libraries(bench_bosta PRIVATE zui zstandin)
endif()
