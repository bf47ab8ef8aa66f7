# Fails when a source file of the lower layers includes a folder it may not:
# platform stands alone, model stands on platform, devicelink on model and
# platform. So model and devicelink depend one way (the link reads the model
# table; the model never reaches into the link), and neither reaches up into
# the program state or a window.
#
# Also fails when a row of the two geometry tables is written positionally:
# every row names its fields, so that a margin cannot stand in a height's
# place unseen.
#
# Run as: cmake -DSOURCE_DIR=<the source tree> -P Layering.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(allowed_platform platform)
set(allowed_model model platform)
set(allowed_devicelink devicelink model platform)

set(faults "")
foreach(layer platform model devicelink)
  file(GLOB sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" folder "${line}")
      if(NOT folder IN_LIST allowed_${layer})
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
        list(APPEND faults "${shown} includes ${folder}/ (${layer} may include: ${allowed_${layer}})")
      endif()
    endforeach()
  endforeach()
endforeach()

# Positional rows: "return {480, ..." in frameOf(), "{QStringLiteral(..." in the layout table.
foreach(check "model/SchematicGeometry.cpp|^[ \t]*return[ \t]*\\{[ \t]*[-0-9]"
              "model/PanelLayout.cpp|^[ \t]*\\{[ \t]*QStringLiteral")
  string(REPLACE "|" ";" parts "${check}")
  list(GET parts 0 file)
  list(GET parts 1 pattern)
  file(STRINGS ${SOURCE_DIR}/${file} rows REGEX "${pattern}")
  foreach(row ${rows})
    string(STRIP "${row}" row)
    list(APPEND faults "${file}: a row without field names: ${row}")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "Layering:\n  ${shown}")
endif()
message(STATUS "platform, model and devicelink include one way; the geometry rows name their fields")
