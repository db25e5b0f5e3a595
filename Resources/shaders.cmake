# Fragment shaders that screens load by name: written by hand and copied
# into the resources as they are.
file(GLOB SG_SHADER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shaders/*.vsh)

set(SG_SHADER_OUTPUTS "")
foreach(source ${SG_SHADER_SOURCES})
  get_filename_component(name ${source} NAME)
  set(output ${SG_RESOURCE_DIR}/shaders/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
    DEPENDS ${source}
    COMMENT "Copying the shader ${name}"
    VERBATIM)
  list(APPEND SG_SHADER_OUTPUTS ${output})
endforeach()
add_custom_target(shaders ALL DEPENDS ${SG_SHADER_OUTPUTS})
