# Bitmap fonts (".fnt" plus page image) and the statistics char map, rendered
# from the DejaVu faces by tools/fontgen as the font list asks.
set(SG_FONT_LIST ${CMAKE_CURRENT_SOURCE_DIR}/fonts/fonts.txt)
set(SG_FONT_FACE_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the TrueType faces the bitmap fonts are rendered from")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SG_FONT_LIST})

# Every output is named in the list: a char map (a line with "cells=") makes
# only its image, a font its .fnt and its page image.
file(STRINGS ${SG_FONT_LIST} sg_font_lines REGEX "^[ \t]*[^# \t]")
set(SG_FONT_OUTPUTS "")
foreach(line ${sg_font_lines})
  string(REGEX MATCH "^[ \t]*([^ \t]+)" _ "${line}")
  set(name ${CMAKE_MATCH_1})
  list(APPEND SG_FONT_OUTPUTS ${SG_RESOURCE_DIR}/${name}.png)
  if(NOT line MATCHES "[ \t]cells=")
    list(APPEND SG_FONT_OUTPUTS ${SG_RESOURCE_DIR}/${name}.fnt)
  endif()
endforeach()

add_custom_command(
  OUTPUT ${SG_FONT_OUTPUTS}
  COMMAND fontgen ${SG_FONT_LIST} ${SG_FONT_FACE_DIR} ${SG_RESOURCE_DIR}
  DEPENDS fontgen ${SG_FONT_LIST}
  COMMENT "Rendering the bitmap fonts"
  VERBATIM)
add_custom_target(bitmap_fonts ALL DEPENDS ${SG_FONT_OUTPUTS})
