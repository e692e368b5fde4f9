# Colours, fonts, canvas and the Windows-style drawing calls, on cairo, FreeType and fontconfig.
# The family aliases are compiled into the library, so the program finds them wherever it runs.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/fonts/timedmsg-fonts.conf TIMEDMSG_FONTS_CONF)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/fonts/fontsconf.cpp.in
  ${CMAKE_CURRENT_BINARY_DIR}/fontsconf.cpp @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS fonts/timedmsg-fonts.conf)

set(UI_DRAWING_SOURCES
  color.cpp font.cpp graphics.cpp bitmap.cpp imagememory.cpp gdi.cpp clipping.cpp
  fonthandles.cpp fontmatch.cpp facestamp.cpp facecache.cpp facematcher.cpp fontface.cpp devicecontext.cpp textlayout.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/fontsconf.cpp)
set(UI_DRAWING_HEADERS color.h font.h graphics.h bitmap.h gdi.h)
