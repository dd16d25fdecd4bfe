# The forms layer's sources in two lists: its portable part, standard C++ on core alone,
# which every host compiles, and the desktop host's, on Qt (the qt_ files, and the
# painting of a surface into a QPainter). forms/CMakeLists.txt builds the desktop's
# `forms` of both; the browser build includes this file too and builds the portable part
# with the page's host instead.

set(SUITE_FORMS_DIR ${CMAKE_CURRENT_LIST_DIR})

set(SUITE_FORMS_PORTABLE_SOURCES
  colour.cpp colour.h
  container.cpp container.h
  controls.cpp controls.h
  convert.cpp convert.h
  floodfill.cpp floodfill.h
  font.cpp font.h
  form.cpp form.h
  forms.h
  hosts.h
  keys.h
  picturebox.cpp picturebox.h
  rasterisers.h
  runtime.cpp runtime.h
  surface.cpp surface.h surface_p.h
  surface_held.cpp surface_log.cpp surface_stamps.cpp
  widget.cpp widget.h
)
list(TRANSFORM SUITE_FORMS_PORTABLE_SOURCES PREPEND ${SUITE_FORMS_DIR}/)

set(SUITE_FORMS_DESKTOP_HOST_SOURCES
  qt_container.cpp qt_controls.cpp qt_form.cpp qt_widgets.h
  qt_geometry.h
  qt_paint.cpp qt_paint.h qt_paint_cache.h
  qt_raster.cpp qt_raster.h
  qt_runtime.cpp
  qt_text.h
  qt_windowless.cpp qt_windowless.h
  qt_zoomstyle.cpp qt_zoomstyle.h
  surface_paint.cpp surface_paint.h
)
list(TRANSFORM SUITE_FORMS_DESKTOP_HOST_SOURCES PREPEND ${SUITE_FORMS_DIR}/)

# suite_add_forms_library(<target> <host source>...): the forms layer as a static library
# of the portable part and a host's sources (the host defines what hosts.h declares).
# The layer's headers are public; it reads classroom's plain headers (the help text).
function(suite_add_forms_library target)
  add_library(${target} STATIC ${SUITE_FORMS_PORTABLE_SOURCES} ${ARGN})
  target_include_directories(${target} PUBLIC ${SUITE_FORMS_DIR} ${CMAKE_SOURCE_DIR}/classroom)
  target_link_libraries(${target} PUBLIC core)
endfunction()
