zelvo_test(tst_widgets GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_widgets.cpp LIBS zwidgets Qt6::Widgets)
if(TARGET tst_widgets)
  target_compile_definitions(tst_widgets PRIVATE ZELVO_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
endif()
