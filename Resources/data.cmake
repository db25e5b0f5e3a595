# The static data database ships as "data.mp3", built from the text sources in
# data/data/ (see data/ShippedDatabase.cmake and tools/datagen).
include(${CMAKE_CURRENT_LIST_DIR}/data/ShippedDatabase.cmake)
sg_ship_database(data KEY data)
