# The region tile maps "maps/region_<n>.tmx" that the Region rows name,
# written by tools/regiontmx from the static data's region, world and gate
# tables (the region map reads their "Worlds", "Gates" and "Blocks" layers
# and object groups).
set(SG_REGION_TABLES ${CMAKE_CURRENT_SOURCE_DIR}/data/data/tables)
set(SG_REGION_MAPS_STAMP ${SG_RESOURCE_DIR}/maps/regions.stamp)
add_custom_command(
  OUTPUT ${SG_REGION_MAPS_STAMP}
  COMMAND regiontmx ${SG_REGION_TABLES} ${SG_RESOURCE_DIR}/maps
  COMMAND ${CMAKE_COMMAND} -E touch ${SG_REGION_MAPS_STAMP}
  DEPENDS regiontmx ${SG_REGION_TABLES}/Region.tsv ${SG_REGION_TABLES}/RegionMapData.tsv
          ${SG_REGION_TABLES}/RegionMapWorld.tsv ${SG_REGION_TABLES}/RegionMapGate.tsv
  COMMENT "Writing the region tile maps"
  VERBATIM)
add_custom_target(region_maps ALL DEPENDS ${SG_REGION_MAPS_STAMP})
