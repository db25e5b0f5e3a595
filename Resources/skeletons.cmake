# Skeletal figures: every image list (.atlas) under skeletons/ becomes a text
# atlas with its placeholder page, every skeleton description (.skel) a JSON
# skeleton, both at the same relative path, made by tools/skelgen.
set(SG_SKELETON_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/skeletons)
file(GLOB_RECURSE SG_SKELETON_DESCRIPTIONS CONFIGURE_DEPENDS
  ${SG_SKELETON_SOURCE}/*.atlas ${SG_SKELETON_SOURCE}/*.skel)
file(GLOB_RECURSE SG_SKELETON_INCLUDES CONFIGURE_DEPENDS ${SG_SKELETON_SOURCE}/*.inc)

set(SG_SKELETON_OUTPUTS "")
foreach(description ${SG_SKELETON_DESCRIPTIONS})
  file(RELATIVE_PATH rel ${SG_SKELETON_SOURCE} ${description})
  get_filename_component(rel_dir ${rel} DIRECTORY)
  get_filename_component(name ${rel} NAME_WE)
  get_filename_component(ext ${rel} EXT)
  set(base ${SG_RESOURCE_DIR}/${rel_dir}/${name})
  if(ext STREQUAL ".atlas")
    set(outputs ${base}.txt ${base}.png)
  else()
    set(outputs ${base}.json)
  endif()
  # The ships' hulls are drawn from their ship types' rows, the small
  # craft from theirs.
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND skelgen --ship-types ${SG_ART_SHIP_TYPES} --small-craft ${SG_ART_SMALL_CRAFT} ${description} ${base}
    DEPENDS skelgen ${description} ${SG_SKELETON_INCLUDES} ${SG_ART_SHIP_TYPES} ${SG_ART_SMALL_CRAFT}
    COMMENT "Making the skeletal figure file ${rel}"
    VERBATIM)
  list(APPEND SG_SKELETON_OUTPUTS ${outputs})
endforeach()
add_custom_target(skeleton_files ALL DEPENDS ${SG_SKELETON_OUTPUTS})
