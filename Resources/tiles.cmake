# Placeholder tiles: images repeated over an area, one per list in tiles/,
# each drawn by tools/sheetgen as a page of its one frame (the property list
# beside it is not read).
file(GLOB SG_TILE_LISTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tiles/*.txt)

set(SG_TILE_OUTPUTS "")
foreach(list ${SG_TILE_LISTS})
  get_filename_component(tile ${list} NAME_WE)
  set(output ${SG_RESOURCE_DIR}/tiles/${tile}.png)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sheetgen ${SG_ART_ARGS} ${SG_RESOURCE_DIR}/tiles ${list}
    DEPENDS sheetgen ${list} ${SG_ART_DEPENDS}
    COMMENT "Drawing the placeholder tile ${tile}"
    VERBATIM)
  list(APPEND SG_TILE_OUTPUTS ${output})
endforeach()
add_custom_target(tiles ALL DEPENDS ${SG_TILE_OUTPUTS})
