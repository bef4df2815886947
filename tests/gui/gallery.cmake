# The grid gallery: one grid of each kind with fixture data under a tab bar with badges,
# as a program (zelvo-gallery) and as a screenshot test.
if(ZELVO_GUI)
  set(_gallery_sources
    ${CMAKE_CURRENT_LIST_DIR}/gallery/gallerywindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gallery/gallerywindow.h
    ${CMAKE_SOURCE_DIR}/ui/Vcl.Styles.ColorTabs.cpp)
  set(_gallery_defs ZELVO_GALLERY_BADGES)
  add_library(zgallery STATIC ${_gallery_sources})
  target_link_libraries(zgallery PUBLIC zgrid zwidgets Qt6::Widgets)
  target_compile_definitions(zgallery PUBLIC ${_gallery_defs})
  # The main window's tab colours are drawn here as there; their header is all it sees of ui/.
  file(REMOVE_RECURSE "${ZELVO_LAYERS_DIR}/zgallery")
  zelvo_stage_headers(zgallery ${CMAKE_SOURCE_DIR}/ui/Vcl.Styles.ColorTabs.h)
  target_include_directories(zgallery PRIVATE "${ZELVO_LAYERS_DIR}/zgallery")
  add_executable(zelvo-gallery ${CMAKE_CURRENT_LIST_DIR}/gallery/main.cpp)
  target_link_libraries(zelvo-gallery PRIVATE zgallery)
endif()
zelvo_test(tst_gallery GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_gallery.cpp LIBS zgallery)
if(TARGET tst_gallery)
  target_compile_definitions(tst_gallery PRIVATE ZELVO_ARTIFACTS="${CMAKE_BINARY_DIR}/artifacts")
endif()
