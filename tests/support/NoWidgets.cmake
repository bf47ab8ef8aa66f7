# Fails when PROGRAM needs the Qt widget or GUI library: the link layer, the
# simulated unit and their tests stand on QtCore and QtNetwork alone.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
if(dynamic MATCHES "libQt6(Widgets|Gui)")
  message(FATAL_ERROR "${PROGRAM} needs ${CMAKE_MATCH_0}: it must link no widgets")
endif()
message(STATUS "${PROGRAM}: QtCore and QtNetwork only")
