# Particle effects: the emitter descriptions in peffs/ are written by hand as
# property lists and go into the resources as they are; their textures are
# pictures (pictures/pictures.txt).
file(GLOB SG_PARTICLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/peffs/*.plist)

set(SG_PARTICLE_OUTPUTS "")
foreach(source ${SG_PARTICLE_SOURCES})
  get_filename_component(name ${source} NAME)
  set(output ${SG_RESOURCE_DIR}/peffs/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
    DEPENDS ${source}
    COMMENT "Copying the particle effect ${name}"
    VERBATIM)
  list(APPEND SG_PARTICLE_OUTPUTS ${output})
endforeach()
add_custom_target(particle_effects ALL DEPENDS ${SG_PARTICLE_OUTPUTS})
