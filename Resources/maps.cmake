# The two default galaxies ship as "map_1.mp3" and "map_2.mp3": tools/mapgen
# generates them from their seeds over the built templates and static data.
include(${CMAKE_CURRENT_LIST_DIR}/data/ShippedDatabase.cmake)

function(sg_ship_generated_map id seed)
  set(output ${SG_RESOURCE_DIR}/map_${id}.mp3)
  add_custom_command(
    OUTPUT ${output}
    COMMAND mapgen --resources ${SG_RESOURCE_DIR} --work ${CMAKE_CURRENT_BINARY_DIR}/mapgen_${id}
            --seed ${seed} --out ${output}
    DEPENDS mapgen ship_data_db ship_datamap_db ship_datamap_v2_db
            ${SG_RESOURCE_DIR}/data.mp3 ${SG_RESOURCE_DIR}/datamap.mp3 ${SG_RESOURCE_DIR}/datamap_v2.mp3
    COMMENT "Generating the default galaxy map_${id}.mp3 from ${seed}"
    VERBATIM)
  add_custom_target(ship_map_${id} ALL DEPENDS ${output})
  set_property(GLOBAL APPEND PROPERTY SG_SHIPPED_DATABASE_TARGETS ship_map_${id})
endfunction()

# The seeds of the profile's two default Map rows.
sg_ship_generated_map(1 kv-v02-42-2-53091310)
sg_ship_generated_map(2 kv-v01-32-4-190827144)
