# Placeholder sprite sheets (property list plus page image), one per frame
# list in sheets/, drawn by tools/sheetgen.
file(GLOB SG_SHEET_LISTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sheets/*.txt)
# The sheets the program loads before the main menu's first frame (the start's
# list in Classes/app/AppDelegate.cpp) keep their page as a plain texture,
# <sheet>.pvr, which goes to the GL as it lies on disk, without decoding; the
# others stay PNG files, decoded when a screen first needs them. A sheet with
# a part, sheets/<sheet>.first naming the frames the main menu's first frame
# draws, gets a second list of those frames alone, <sheet>_first.plist.
set(SG_PLAIN_PAGE_SHEETS buttons initial mapbatch gear_0)

set(SG_SHEET_OUTPUTS "")
foreach(list ${SG_SHEET_LISTS})
  get_filename_component(sheet ${list} NAME_WE)
  if(sheet IN_LIST SG_PLAIN_PAGE_SHEETS)
    set(page ${sheet}.pvr)
    set(container --plain-page)
  else()
    set(page ${sheet}.png)
    set(container "")
  endif()
  set(outputs ${SG_RESOURCE_DIR}/sheets/${sheet}.plist ${SG_RESOURCE_DIR}/sheets/${page})
  set(part ${CMAKE_CURRENT_SOURCE_DIR}/sheets/${sheet}.first)
  if(EXISTS ${part})
    list(APPEND container --part ${part})
    list(APPEND outputs ${SG_RESOURCE_DIR}/sheets/${sheet}_first.plist)
  else()
    set(part "")
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND sheetgen ${SG_ART_ARGS} ${container} ${SG_RESOURCE_DIR}/sheets ${list}
    DEPENDS sheetgen ${list} ${part} ${SG_ART_DEPENDS}
    COMMENT "Drawing the placeholder sprite sheet ${sheet}"
    VERBATIM)
  list(APPEND SG_SHEET_OUTPUTS ${outputs})
endforeach()
add_custom_target(sprite_sheets ALL DEPENDS ${SG_SHEET_OUTPUTS})
