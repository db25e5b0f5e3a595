# The save database's schema script ships as "datag.mp3": the game reads it
# as plain SQL text, so the build copies the committed source as it stands.
set(SG_DATAG_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/db/datag.sql)
set(SG_DATAG_OUTPUT ${SG_RESOURCE_DIR}/datag.mp3)
add_custom_command(
  OUTPUT ${SG_DATAG_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${SG_DATAG_SOURCE} ${SG_DATAG_OUTPUT}
  DEPENDS ${SG_DATAG_SOURCE}
  COMMENT "Shipping the save schema script datag.mp3"
  VERBATIM)
add_custom_target(datag_script ALL DEPENDS ${SG_DATAG_OUTPUT})
# Whatever links the game (the program, the tests) finds the script in place.
add_dependencies(kvgame datag_script)
