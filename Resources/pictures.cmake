# Placeholder pictures loaded as image files: every line of the lists in
# pictures/ becomes a PNG of its own at the path it names.
file(GLOB SG_PICTURE_LISTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pictures/*.txt)

set(SG_PICTURE_STAMPS "")
foreach(list ${SG_PICTURE_LISTS})
  get_filename_component(name ${list} NAME_WE)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/pictures-${name}.made)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND sheetgen ${SG_ART_ARGS} --pictures ${SG_RESOURCE_DIR} ${list}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS sheetgen ${list} ${SG_ART_DEPENDS}
    COMMENT "Drawing the placeholder pictures of ${name}"
    VERBATIM)
  list(APPEND SG_PICTURE_STAMPS ${stamp})
endforeach()
add_custom_target(pictures ALL DEPENDS ${SG_PICTURE_STAMPS})
