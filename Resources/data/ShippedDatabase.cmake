# sg_ship_database(NAME KEY kind): builds ${SG_RESOURCE_DIR}/NAME.mp3 with
# datagen from the text sources in Resources/data/NAME/, encrypted under the
# game's KIND key (save, data, map or core). The file is rebuilt when datagen or
# any source changes, and is in place before any test program is built.
include_guard(GLOBAL)

function(sg_ship_database name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "KEY" "")
  if(NOT ARG_KEY)
    message(FATAL_ERROR "sg_ship_database(${name}): KEY is missing")
  endif()
  set(source ${CMAKE_SOURCE_DIR}/Resources/data/${name})
  set(output ${SG_RESOURCE_DIR}/${name}.mp3)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${source}/schema.sql ${source}/version.txt ${source}/references.txt ${source}/tables/*.tsv)
  add_custom_command(
    OUTPUT ${output}
    COMMAND datagen --source ${source} --key-of ${ARG_KEY} --out ${output}
    DEPENDS datagen ${sources}
    COMMENT "Building the shipped database ${name}.mp3"
    VERBATIM)
  add_custom_target(ship_${name}_db ALL DEPENDS ${output})
  set_property(GLOBAL APPEND PROPERTY SG_SHIPPED_DATABASE_TARGETS ship_${name}_db)
endfunction()

# The test programs and the game read the files from the resources: they are
# defined after this folder, hence the deferred call.
function(sg_shipped_databases_before_use)
  get_property(targets GLOBAL PROPERTY SG_SHIPPED_DATABASE_TARGETS)
  foreach(user sgtestsupport velmorrans)
    if(TARGET ${user})
      foreach(target ${targets})
        add_dependencies(${user} ${target})
      endforeach()
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL sg_shipped_databases_before_use)
