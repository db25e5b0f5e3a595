# The galaxy generator's map templates ship as "datamap.mp3" (version-1
# generator) and "datamap_v2.mp3" (version 2), built from data/datamap/ and
# data/datamap_v2/ and encrypted under the map key like every map file.
include(${CMAKE_CURRENT_LIST_DIR}/data/ShippedDatabase.cmake)
sg_ship_database(datamap KEY map)
sg_ship_database(datamap_v2 KEY map)
