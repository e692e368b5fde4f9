# Colours, fonts, canvas and the Windows-style drawing calls, on cairo, FreeType and fontconfig.
list(APPEND UI_DRAWING_SOURCES
  color.cpp font.cpp graphics.cpp bitmap.cpp gdi.cpp
  font_handles.cpp font_face.cpp)
list(APPEND UI_DRAWING_HEADERS color.h font.h graphics.h bitmap.h gdi.h)
