# Configuration files read by name beside the program, copied as they are.
# The graphics configuration counts the figure art the skeleton atlases hold.
file(GLOB SG_CONFIG_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/config/*.json)
set(SG_CONFIG_OUTPUTS "")
foreach(config ${SG_CONFIG_FILES})
  get_filename_component(name ${config} NAME)
  add_custom_command(
    OUTPUT ${SG_RESOURCE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${config} ${SG_RESOURCE_DIR}/${name}
    DEPENDS ${config}
    COMMENT "Copying the configuration file ${name}"
    VERBATIM)
  list(APPEND SG_CONFIG_OUTPUTS ${SG_RESOURCE_DIR}/${name})
endforeach()
add_custom_target(config_files ALL DEPENDS ${SG_CONFIG_OUTPUTS})
