# Fails when a file below a window folder names one of the program state's
# demo fields (DemoMode, DemoChosen, SwitchDemo): a window asks and sets a
# demo through Links::inDemo and Links::setDemo, which alone know how each is
# held. Fails also when it reaches the host through WindowHost::get(): a
# window uses the host it was given when it was made, as does a part of it.
# Every file below the folders is read, whatever its extension.
#
# Run as: cmake -DSOURCE_DIR=<the source tree> -P WindowsAskTheHost.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/FaultLines.cmake)

set(windows startup mainwindow switchwindows sequence maintenance)
# Each rule: a name that no window file may hold as a word, and what to use instead.
set(rules
    "DemoMode|Links::inDemo / Links::setDemo"
    "DemoChosen|Links::inDemo / Links::setDemo"
    "SwitchDemo|Links::inDemo / Links::setDemo"
    "WindowHost::get|the host the window was given")

set(faults "")
set(files 0)
foreach(window ${windows})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${window}/*)
  foreach(source ${sources})
    math(EXPR files "${files} + 1")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    foreach(rule ${rules})
      string(REPLACE "|" ";" parts "${rule}")
      list(GET parts 0 name)
      list(GET parts 1 instead)
      add_fault_lines(faults ${source} "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)"
                      "${shown} names ${name} (use ${instead}): ")
    endforeach()
  endforeach()
endforeach()
if(files EQUAL 0)
  list(APPEND faults "no source file found below the window folders of ${SOURCE_DIR}")
endif()

if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "Windows ask the host:\n  ${shown}")
endif()
message(STATUS "${files} window files ask the host they were given for a demo")
