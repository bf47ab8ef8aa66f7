# The check's own test: on a small tree whose windows ask through the host
# they were given it passes; with a window file of each folder, of any
# extension, naming a demo field or reaching for WindowHost::get() it fails
# and names each of them.
#
# Run as: cmake -DCHECK=<WindowsAskTheHost.cmake> -DWORK_DIR=<a folder of the build> -P WindowsAskTheHostCatches.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT CHECK OR NOT WORK_DIR)
  message(FATAL_ERROR "CHECK and WORK_DIR must be set")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/CheckTrees.cmake)

function(write_keeping tree)
  file(REMOVE_RECURSE "${tree}")
  # The host itself holds the fields; a window names what merely resembles them.
  put(${tree} host/AppState.h "int16_t DemoMode = 0;\nint16_t DemoChosen = 0;\nint16_t SwitchDemo = 0;")
  put(${tree} startup/StartForm.cpp "Links::setDemo(s, Links::Demo::Chosen, true);")
  put(${tree} mainwindow/Form2.cpp "if (Links::inDemo(s, Links::Demo::Mode))\n    say(\"Demo Mode\");")
  put(${tree} switchwindows/SwitchWindowLoad.cpp "if (variant_.clearsDemoChosen)")
  put(${tree} sequence/SequenceForm1.cpp "bool runsSwitchDemos = false;")
  put(${tree} maintenance/FirmwareInfoForm.cpp "// a demo mode\nAppState &s = host_.state();")
  put(${tree} host/WindowHost.cpp "WindowHost &WindowHost::get() { return *current; }")
endfunction()

set(keeping "${WORK_DIR}/keeping")
write_keeping("${keeping}")
run_check("${keeping}" rc text)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The check refused a tree whose windows ask the host: ${text}")
endif()

set(naming "${WORK_DIR}/naming")
write_keeping("${naming}")
put(${naming} startup/StartForm.cpp "s.DemoMode = -1;")
put(${naming} mainwindow/Heartbeat.cpp "if (s.DemoMode != 0)")
put(${naming} switchwindows/SwitchWindowLoad.cpp "s.SwitchDemo=1;")
put(${naming} sequence/SequenceRun.inl "if (state().SwitchDemo == 1)")
put(${naming} maintenance/deep/Nested.h "// reads DemoChosen")
put(${naming} maintenance/FirmwareUpdate.cpp "WindowHost &host = WindowHost::get();")
put(${naming} sequence/BrowseForm.cpp "    WindowHost::get ().state();")
run_check("${naming}" rc text)
if(rc EQUAL 0)
  message(FATAL_ERROR "The check passed a tree whose windows name the demo fields")
endif()
require_named("${text}" "startup/StartForm.cpp names DemoMode" "mainwindow/Heartbeat.cpp names DemoMode"
               "switchwindows/SwitchWindowLoad.cpp names SwitchDemo" "sequence/SequenceRun.inl names SwitchDemo"
               "maintenance/deep/Nested.h names DemoChosen" "maintenance/FirmwareUpdate.cpp names WindowHost::get"
               "sequence/BrowseForm.cpp names WindowHost::get")
message(STATUS "The check passes windows that ask the host they were given and names each one that does not")
