# The galactic map's world tile maps, written by tools/worldtmx from the
# galaxy template each goes with: "maps/world_map.tmx" from the version-1
# template (data/datamap/), "maps/world_map2.tmx" from the version-2 one
# (data/datamap_v2/). The galactic map and its preview read their
# "GateTiles" and "QuadrantTiles" layers and "Quadrants" object group.
set(SG_WORLD_MAP_OUTPUTS "")
foreach(pair "datamap;world_map" "datamap_v2;world_map2")
  list(GET pair 0 template)
  list(GET pair 1 name)
  set(tables ${CMAKE_CURRENT_SOURCE_DIR}/data/${template}/tables)
  set(output ${SG_RESOURCE_DIR}/maps/${name}.tmx)
  add_custom_command(
    OUTPUT ${output}
    COMMAND worldtmx ${tables} ${output}
    DEPENDS worldtmx ${tables}/MapQuadrant.tsv ${tables}/MapGate.tsv
    COMMENT "Writing the world tile map ${name}.tmx from the ${template} template"
    VERBATIM)
  list(APPEND SG_WORLD_MAP_OUTPUTS ${output})
endforeach()
add_custom_target(world_maps ALL DEPENDS ${SG_WORLD_MAP_OUTPUTS})
