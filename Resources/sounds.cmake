# Placeholder sound effects and music tracks, written by tools/soundgen from
# the committed list in sounds/.
set(SG_SOUND_LIST ${CMAKE_CURRENT_SOURCE_DIR}/sounds/sounds.txt)
set(SG_SOUND_STAMP ${SG_RESOURCE_DIR}/sfx_win32/.sounds-made)
add_custom_command(
  OUTPUT ${SG_SOUND_STAMP}
  COMMAND soundgen ${SG_RESOURCE_DIR} ${SG_SOUND_LIST}
  COMMAND ${CMAKE_COMMAND} -E touch ${SG_SOUND_STAMP}
  DEPENDS soundgen ${SG_SOUND_LIST}
  COMMENT "Making the placeholder sounds"
  VERBATIM)
add_custom_target(sounds ALL DEPENDS ${SG_SOUND_STAMP})
