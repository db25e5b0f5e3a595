# The static data database ships as "data.mp3", built from the text sources in
# data/data/ (see data/ShippedDatabase.cmake and tools/datagen).
include(${CMAKE_CURRENT_LIST_DIR}/data/ShippedDatabase.cmake)
sg_ship_database(data KEY data)

# Every kind of talent the talent manifest counts has a Talent row
# (tools/talentcheck); the build stops naming each kind that has none.
set(SG_TALENT_CHECK_STAMP ${CMAKE_BINARY_DIR}/talent-manifest-check.stamp)
add_custom_command(
  OUTPUT ${SG_TALENT_CHECK_STAMP}
  COMMAND talentcheck ${CMAKE_SOURCE_DIR}/Resources/data/data/tables/Talent.tsv
  COMMAND ${CMAKE_COMMAND} -E touch ${SG_TALENT_CHECK_STAMP}
  DEPENDS talentcheck ${CMAKE_SOURCE_DIR}/Resources/data/data/tables/Talent.tsv
  COMMENT "Checking that every kind of talent the talent manifest counts has a Talent row"
  VERBATIM)
add_custom_target(talent_manifest_check ALL DEPENDS ${SG_TALENT_CHECK_STAMP})
