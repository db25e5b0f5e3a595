# Placeholder sprite sheets (property list plus page image), one per frame
# list in sheets/, drawn by tools/sheetgen.
file(GLOB SG_SHEET_LISTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sheets/*.txt)

set(SG_SHEET_OUTPUTS "")
foreach(list ${SG_SHEET_LISTS})
  get_filename_component(sheet ${list} NAME_WE)
  set(outputs ${SG_RESOURCE_DIR}/sheets/${sheet}.plist ${SG_RESOURCE_DIR}/sheets/${sheet}.png)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND sheetgen ${SG_ART_ARGS} ${SG_RESOURCE_DIR}/sheets ${list}
    DEPENDS sheetgen ${list} ${SG_ART_DEPENDS}
    COMMENT "Drawing the placeholder sprite sheet ${sheet}"
    VERBATIM)
  list(APPEND SG_SHEET_OUTPUTS ${outputs})
endforeach()
add_custom_target(sprite_sheets ALL DEPENDS ${SG_SHEET_OUTPUTS})
