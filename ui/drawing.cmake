# Colours, fonts, canvas and the Windows-style drawing calls, on cairo, FreeType and fontconfig.
# The family aliases are compiled into the library, so the program finds them wherever it runs.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/fonts/timedmsg-fonts.conf TIMEDMSG_FONTS_CONF)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/fonts/fonts_conf.cpp.in
  ${CMAKE_CURRENT_BINARY_DIR}/fonts_conf.cpp @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS fonts/timedmsg-fonts.conf)

list(APPEND UI_DRAWING_SOURCES
  color.cpp font.cpp graphics.cpp bitmap.cpp gdi.cpp
  font_handles.cpp font_match.cpp font_face.cpp device_context.cpp text_layout.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/fonts_conf.cpp)
list(APPEND UI_DRAWING_HEADERS color.h font.h graphics.h bitmap.h gdi.h)
