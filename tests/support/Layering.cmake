# Fails when a source file includes a folder of ours that its folder may not
# include. One table of allowed arrows between the folders, read over every
# .h and .cpp below each folder (platform/gui among them) and over every file
# of the tree they include, whatever its name (a .inl, a .hpp, a file without
# an extension), for "..." and <...> includes alike. A file included is held
# to the row of the folder it lives in; one outside the folders of the table
# (at the tree's root, say) to the row of the file that includes it. Each include's path is taken as the compiler finds it
# before the table is asked: a "..." path beside the including file when the
# file is there, else from the source tree's root, with "." and empty
# segments dropped and ".." taken back ("./mainwindow/Form2.h",
# "platform//gui/HeldInput.h", "../mainwindow/Form2.h" and, in platform/,
# "gui/HeldInput.h" are all seen for the folder they reach). An include is of
# a folder of ours when that path begins with one of the folders below;
# platform/gui counts as a folder of its own. A path that leaves the source
# tree, an absolute path and an include whose path is not written out (a
# macro) are refused outright: they could reach any folder.
#
# The widget-free files. platform, model and devicelink build the link
# library, on QtCore and QtNetwork alone; so do the files of the window
# folders that need no widgets (rules, file readers, the boot loader's link),
# which stay beside their windows and are named, without their extension, in
# one list (SWC_WIDGET_FREE in CMakeLists.txt, given here as WIDGET_FREE, its
# entries parted by ","). A widget-free file includes Qt's headers of QtCore
# and QtNetwork only (looked up below QT_HEADERS, Qt's include folder), and of
# ours only model, devicelink, platform and widget-free files of its own
# folder: never host/, platform/gui/ nor a file of its folder that needs
# widgets. A window folder's .h and .cpp that need none must be named in the
# list: a new rule goes where the old ones are without anyone remembering.
#
# Also fails when a row of the geometry tables is written positionally:
# every row names its fields, so that a margin cannot stand in a height's
# place unseen.
#
# Run as: cmake -DSOURCE_DIR=<the source tree> -DWIDGET_FREE=<a,b,...> -DQT_HEADERS=<Qt's include folder>
#         -P Layering.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
if(NOT DEFINED WIDGET_FREE OR NOT IS_DIRECTORY "${QT_HEADERS}/QtCore")
  message(FATAL_ERROR "WIDGET_FREE and QT_HEADERS (a folder holding QtCore/) must be set")
endif()
string(REPLACE "," ";" widget_free "${WIDGET_FREE}")

include(${CMAKE_CURRENT_LIST_DIR}/FaultLines.cmake)

# What each folder may include besides itself.
#   platform:     the seams over the system and the libraries; nothing of ours.
#   platform/gui: the widget-side seams, over the plain ones.
#   model:        the pure tables and rules; they read numbers and text through
#                 platform's Numbers and Ansi.
#   devicelink:   the transports read the model table; the model never reaches
#                 into the link, and the link never into widgets.
#   host:         what the windows may use: program state, window host, link
#                 choice; never the application or a window.
#   the windows:  host, model, devicelink and platform (both halves); never the
#                 application nor one another (what one window reads of another
#                 goes through an interface in host/).
#   app:          creates the windows: everything.
#   a window folder's widget-free files (SWC_WIDGET_FREE): model, devicelink,
#                 platform and the widget-free files of their own folder, Qt's
#                 QtCore and QtNetwork; the link's folders Qt's QtCore and
#                 QtNetwork too (the widget-free rule below).
set(windows startup mainwindow switchwindows sequence maintenance)
set(allowed_platform)
set(allowed_platform/gui platform)
set(allowed_model platform)
set(allowed_devicelink model platform)
set(allowed_host devicelink model platform)
foreach(window ${windows})
  set(allowed_${window} host devicelink model platform platform/gui)
endforeach()
set(allowed_app host devicelink model platform platform/gui ${windows})

set(layers app host model devicelink platform platform/gui ${windows})
# Folders of ours that no production folder may include.
set(ours ${layers} tests sim support tools bench)

# The folders whose files are all widget-free: the link library.
set(link_layers platform model devicelink)
# Qt's modules a widget-free file may use.
set(link_qt QtCore QtNetwork)
# What marks a window folder's file as one that needs widgets.
set(widget_side host platform/gui app)

# The Qt module of an include's path, or "" when it is none of Qt's:
# <QtWidgets/QWidget>, <QtWidgets>, <QWidget>, <qwidget.h>.
file(GLOB qt_modules LIST_DIRECTORIES true RELATIVE ${QT_HEADERS} ${QT_HEADERS}/Qt*)
list(REMOVE_ITEM qt_modules ${link_qt})
list(PREPEND qt_modules ${link_qt}) # a header both could hold is QtCore's
function(qt_module_of path out)
  set(module "")
  if(path MATCHES "^(Qt[A-Za-z0-9]+)(/|$)" AND IS_DIRECTORY "${QT_HEADERS}/${CMAKE_MATCH_1}")
    set(module ${CMAKE_MATCH_1})
  elseif(path MATCHES "^[Qq][A-Za-z0-9_]*(\\.h)?$")
    foreach(candidate ${qt_modules})
      if(EXISTS "${QT_HEADERS}/${candidate}/${path}")
        set(module ${candidate})
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${module}" PARENT_SCOPE)
endfunction()

# A path without its extension: the entry of the widget-free list it falls under.
function(stem_of path out)
  string(REGEX REPLACE "\\.[^./]*$" "" stem "${path}")
  set(${out} "${stem}" PARENT_SCOPE)
endfunction()

# The folder a path below SOURCE_DIR (a file, or an include's path) stands in.
function(folder_of path out)
  if(path MATCHES "^platform/gui/")
    set(${out} platform/gui PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(faults "")
set(files 0)
# The files to read, each as "path|row": the path below SOURCE_DIR and the
# folder whose row it is held to. Files that an include reaches join the end.
set(queue "")
foreach(top app host model devicelink platform ${windows})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp)
  foreach(source ${sources})
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    folder_of(${shown} layer)
    list(APPEND queue "${shown}|${layer}")
  endforeach()
endforeach()
set(seen ${queue})
while(queue)
  list(POP_FRONT queue entry)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 shown)
  list(GET entry 1 layer)
  set(source ${SOURCE_DIR}/${shown})
  math(EXPR files "${files} + 1")
  cmake_path(GET shown PARENT_PATH here)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*(include|import)")
  foreach(line ${includes})
    if(NOT line MATCHES "^[ \t]*#[ \t]*(include|include_next|import)([^_a-zA-Z0-9]|$)")
      continue() # another word that begins so
    endif()
    if(NOT line MATCHES "^[ \t]*#[ \t]*[a-z_]+[ \t]*([<\"])([^>\"]+)[>\"]")
      string(REPLACE ";" "" line "${line}")
      list(APPEND faults "${shown}: ${line} (an include whose path is not written out)")
      continue()
    endif()
    set(quoted OFF)
    if(CMAKE_MATCH_1 STREQUAL "\"")
      set(quoted ON)
    endif()
    set(path ${CMAKE_MATCH_2})
    if(IS_ABSOLUTE "${path}")
      list(APPEND faults "${shown} includes ${path} (an absolute path)")
      continue()
    endif()
    # Beside the including file first, for a "..." include, as the compiler looks.
    set(found "")
    if(quoted)
      set(beside "${path}")
      if(here)
        set(beside "${here}/${path}")
      endif()
      cmake_path(NORMAL_PATH beside)
      if(NOT beside MATCHES "^\\.\\.(/|$)" AND EXISTS "${SOURCE_DIR}/${beside}"
         AND NOT IS_DIRECTORY "${SOURCE_DIR}/${beside}")
        set(found "${beside}")
      endif()
    endif()
    if(found STREQUAL "")
      set(found "${path}")
      cmake_path(NORMAL_PATH found)
    endif()
    if(found MATCHES "^\\.\\.(/|$)")
      list(APPEND faults "${shown} includes ${path} (a path out of the source tree)")
      continue()
    endif()
    set(path "${found}")
    folder_of(${path} folder)
    set(row ${layer})
    if(folder IN_LIST layers)
      set(row ${folder})
    endif()
    if(folder IN_LIST widget_side AND NOT folder STREQUAL layer)
      list(APPEND side_${shown} "includes ${folder}/")
    elseif(NOT folder IN_LIST ours AND NOT EXISTS "${SOURCE_DIR}/${path}")
      qt_module_of("${path}" module)
      if(module AND NOT module IN_LIST link_qt)
        if(layer IN_LIST link_layers)
          list(APPEND faults "${shown} includes <${path}> (${layer} builds on QtCore and QtNetwork only)")
        endif()
        list(APPEND side_${shown} "includes <${path}> (${module})")
      endif()
    elseif(row STREQUAL layer AND EXISTS "${SOURCE_DIR}/${path}")
      list(APPEND beside_${shown} "${path}") # its folder's file: needs widgets if that one does
    endif()
    if(folder IN_LIST ours AND NOT folder STREQUAL layer AND NOT folder IN_LIST allowed_${layer})
      list(JOIN allowed_${layer} ", " may)
      if(NOT may)
        set(may "nothing of ours")
      endif()
      list(APPEND faults "${shown} includes ${folder}/ (${layer} may include: ${may})")
    elseif((folder IN_LIST layers OR NOT folder IN_LIST ours) AND EXISTS "${SOURCE_DIR}/${path}"
           AND NOT IS_DIRECTORY "${SOURCE_DIR}/${path}" AND NOT "${path}|${row}" IN_LIST seen)
      # A file of the tree: what it includes counts as well.
      list(APPEND queue "${path}|${row}")
      list(APPEND seen "${path}|${row}")
    endif()
  endforeach()
endwhile()
if(files EQUAL 0)
  list(APPEND faults "no source file found below ${SOURCE_DIR}")
endif()

# Which files of the window folders need widgets: those that include a
# widget-side folder or a Qt module beyond the link's, and those that include
# a file of their folder that does.
set(window_files "")
foreach(entry ${seen})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 shown)
  list(GET entry 1 layer)
  if(layer IN_LIST windows)
    list(APPEND window_files ${shown})
  endif()
endforeach()
list(REMOVE_DUPLICATES window_files)
set(changed ON)
while(changed)
  set(changed OFF)
  foreach(file ${window_files})
    if(side_${file} OR via_${file})
      continue()
    endif()
    foreach(other ${beside_${file}})
      if(side_${other} OR via_${other})
        set(via_${file} "includes ${other}, which needs widgets")
        set(changed ON)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()
# A stem needs widgets when one of its files does; the reason told is the
# include that needs them, where one of its own files has it.
set(stems "")
foreach(reason side via)
  foreach(file ${window_files})
    stem_of(${file} stem)
    list(APPEND stems ${stem})
    if(${reason}_${file} AND NOT needs_${stem})
      list(GET ${reason}_${file} 0 why)
      set(needs_${stem} "${file} ${why}")
    endif()
    if(file MATCHES "\\.(h|cpp)$")
      set(own_${stem} ON)
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES stems)
foreach(stem ${widget_free})
  if(NOT stem IN_LIST stems)
    list(APPEND faults "${stem} is named widget-free, but no window folder holds ${stem}.h or ${stem}.cpp")
  elseif(needs_${stem})
    list(APPEND faults "${stem} is named widget-free, but ${needs_${stem}}")
  endif()
endforeach()
foreach(stem ${stems})
  if(own_${stem} AND NOT needs_${stem} AND NOT stem IN_LIST widget_free)
    list(APPEND faults "${stem} needs no widgets: name it in the widget-free list (SWC_WIDGET_FREE in CMakeLists.txt)")
  endif()
endforeach()

# Positional rows: "return {480, ..." in frameOf(), "{QStringLiteral(..." in the
# layout table, "{1, 0, ..." and "{"Frame1", ..." in the main window's panel,
# frame and caption tables (in the main window's files, Form2*.cpp), "= {4320,
# ...", "push_back({180, ..." and "column(3, {300, ..." in the single-switch
# windows' variants. A name that finds no file is a fault: the tables moved.
foreach(check "model/SchematicGeometry.cpp|^[ \t]*return[ \t]*\\{[ \t]*[-0-9]"
              "model/PanelLayout.cpp|^[ \t]*\\{[ \t]*QStringLiteral"
              "mainwindow/Form2*.cpp|^[ \t]*\\{[ \t]*[-0-9\"]"
              "model/SwitchVariants.cpp|\\{[ \t]*[-0-9]")
  string(REPLACE "|" ";" parts "${check}")
  list(GET parts 0 named)
  list(GET parts 1 pattern)
  file(GLOB row_files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${named})
  if(NOT row_files)
    list(APPEND faults "${named}: no such file holds the rows to check")
  endif()
  foreach(file ${row_files})
    add_fault_lines(faults ${SOURCE_DIR}/${file} "${pattern}" "${file}: a row without field names: ")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "Layering:\n  ${shown}")
endif()
list(LENGTH widget_free named)
message(STATUS "${files} files include only the folders their own may, the ${named} widget-free ones of the "
               "window folders nothing that needs widgets; the geometry rows name their fields")
