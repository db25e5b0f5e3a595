# The house style of the generated art (see ART.md): sheetgen draws every
# frame as the art table says, captions in the game's text face and icons as
# glyphs of the icon font (package fonts-font-awesome). A frame the table does
# not cover fails the build.
set(SG_ART_TABLE ${CMAKE_CURRENT_SOURCE_DIR}/art/frames.txt)
set(SG_ART_TEXT_FACE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH
  "TrueType face of the captions drawn on buttons and labels")
set(SG_ART_ICON_FACE /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf CACHE FILEPATH
  "Icon font whose glyphs draw the icons")
set(SG_ART_ICON_NAMES /usr/share/fonts-font-awesome/css/font-awesome.css CACHE FILEPATH
  "Stylesheet naming the icon font's glyphs")
option(SG_ART_DEBUG_NAMES "Print every frame's name on it (for finding a frame on screen)" OFF)

# The ship types' rows: each hull is drawn from its own row.
set(SG_ART_SHIP_TYPES ${CMAKE_CURRENT_SOURCE_DIR}/data/data/tables/ShipType.tsv)
# The small craft's rows: each craft is drawn from its own row too.
set(SG_ART_SMALL_CRAFT ${CMAKE_CURRENT_SOURCE_DIR}/data/data/tables/SmallCraft.tsv)
set(SG_ART_ARGS --art ${SG_ART_TABLE} --text-face ${SG_ART_TEXT_FACE} --icon-face ${SG_ART_ICON_FACE}
  --icon-names ${SG_ART_ICON_NAMES} --ship-types ${SG_ART_SHIP_TYPES} --small-craft ${SG_ART_SMALL_CRAFT})
if(SG_ART_DEBUG_NAMES)
  list(APPEND SG_ART_ARGS --debug-names)
endif()
set(SG_ART_DEPENDS ${SG_ART_TABLE} ${SG_ART_SHIP_TYPES} ${SG_ART_SMALL_CRAFT})
