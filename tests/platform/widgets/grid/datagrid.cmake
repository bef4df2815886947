zelvo_test(tst_datagrid GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_datagrid.cpp LIBS zgrid Qt6::Concurrent)
# The rows alone (filter, sort, groups): no widget is made; GUI only because zgrid is.
zelvo_test(tst_gridrows GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_gridrows.cpp LIBS zgrid)
zelvo_test(tst_gridexport GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_gridexport.cpp LIBS zgrid)
if(TARGET tst_gridexport)
  # The system's Python, which carries python3-xlrd (a user's pyenv may not).
  find_program(ZELVO_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(NOT ZELVO_SYSTEM_PYTHON3)
    set(ZELVO_SYSTEM_PYTHON3 python3)
  endif()
  find_program(ZELVO_UNZIP unzip)
  target_compile_definitions(tst_gridexport PRIVATE
    ZELVO_PYTHON3="${ZELVO_SYSTEM_PYTHON3}"
    ZELVO_UNZIP="${ZELVO_UNZIP}"
    ZELVO_XLS_DUMP="${CMAKE_CURRENT_LIST_DIR}/xls_dump.py")
endif()
# The .xls writer's texts, read back by a reader of its records and by python3-xlrd.
zelvo_test(tst_biffwriter GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_biffwriter.cpp LIBS zgrid)
if(TARGET tst_biffwriter)
  find_program(ZELVO_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(NOT ZELVO_SYSTEM_PYTHON3)
    set(ZELVO_SYSTEM_PYTHON3 python3)
  endif()
  target_compile_definitions(tst_biffwriter PRIVATE
    ZELVO_PYTHON3="${ZELVO_SYSTEM_PYTHON3}"
    ZELVO_XLS_DUMP="${CMAKE_CURRENT_LIST_DIR}/xls_dump.py")
endif()
