# The layering check's own test. It writes two small source trees: one whose
# includes and geometry rows keep the rules (also when written with "./",
# "//" or "..", and in a .inl file a header includes), on which the check must
# pass, and the same tree with includes that reach a forbidden folder by a
# path written another way or from a file that is neither .h nor .cpp (a .inl
# beside its includer, a .hpp at the tree's root, held to its includer's row)
# and a positional row in each geometry table, on which it must fail and name
# each of them. Both trees have widget-free files beside their windows; the
# second one names files that need widgets (through a Qt header, host/, a file
# of their folder), leaves a file that needs none unnamed and has the link
# include a widget header. A small stand-in for Qt's include folder tells the
# check which module a Qt header is of.
#
# Run as: cmake -DCHECK=<Layering.cmake> -DWORK_DIR=<a folder of the build> -P LayeringCatches.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT CHECK OR NOT WORK_DIR)
  message(FATAL_ERROR "CHECK and WORK_DIR must be set")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/CheckTrees.cmake)

set(qt "${WORK_DIR}/qt")
file(REMOVE_RECURSE "${qt}")
foreach(header QtCore/QString QtCore/qstring.h QtNetwork/QHostAddress QtGui/QColor QtWidgets/QWidget QtWidgets/QtWidgets)
  file(WRITE "${qt}/${header}" "")
endforeach()

# Runs the check over `tree` with the widget-free files `named` (parted by ",").
macro(run_layering tree named rc_out text_out)
  run_check(${tree} ${rc_out} ${text_out} -DWIDGET_FREE=${named} -DQT_HEADERS=${qt})
endmacro()

function(write_keeping tree)
  file(REMOVE_RECURSE "${tree}")
  put(${tree} host/WindowHost.h "#pragma once")
  put(${tree} platform/Dialogs.h "#pragma once")
  put(${tree} platform/gui/HeldInput.h "#include \"platform/./Dialogs.h\"")
  put(${tree} sequence/Seq.h "#pragma once\n#include \"Seq.inl\"")
  put(${tree} sequence/Seq.inl "#include \"host/WindowHost.h\"")
  put(${tree} sequence/Seq.cpp
      "#include \"./host/WindowHost.h\"\n#include \"sequence//Seq.h\"\n#include \"../platform/gui/HeldInput.h\"\n#include <QString>")
  put(${tree} mainwindow/Form2.h "#pragma once\n#include <QWidget>")
  put(${tree} sequence/Rule.h "#pragma once\n#include <QString>\n#include <qstring.h>\n#include \"model/Table.h\"")
  put(${tree} sequence/Rule.cpp "#include \"Rule.h\"\n#include <QtNetwork/QHostAddress>\n#include <vector>")
  put(${tree} mainwindow/Form2.cpp
      "#include \"Form2.h\"\n#include <host/../platform/Dialogs.h>\nconst PanelPlace kPlaces[] = {\n    {.number = 1, .x = 0},\n};")
  put(${tree} model/SchematicGeometry.cpp "Frame f()\n{\n    return {.left = 480, .top = 3000};\n}")
  put(${tree} model/PanelLayout.cpp "const Row rows[] = {\n    {.code = QStringLiteral(\"1SP2T\")},\n};")
  put(${tree} model/SwitchVariants.cpp "    two.note = {.x = 240, .y = 6810, .w = 8445, .h = 330};")
endfunction()

set(keeping "${WORK_DIR}/keeping")
write_keeping("${keeping}")
run_layering("${keeping}" "sequence/Rule" rc text)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The check refused a tree that keeps the rules: ${text}")
endif()
# Its closing line counts the files it read (the count, not a name of the rows' files).
if(NOT text MATCHES "-- [0-9]+ files include only")
  message(FATAL_ERROR "The check did not say how many files it read: ${text}")
endif()

set(walking "${WORK_DIR}/walking")
write_keeping("${walking}")
put(${walking} sequence/Dot.cpp "#include \"./mainwindow/Form2.h\"")
put(${walking} host/Slashes.h "#include \"platform//gui/HeldInput.h\"")
put(${walking} maintenance/Up.cpp "#include \"../mainwindow/Form2.h\"")
put(${walking} startup/Round.cpp "#include <host/../sequence/Seq.h>")
put(${walking} platform/Beside.cpp "#include \"gui/HeldInput.h\"")
put(${walking} model/Out.h "#include \"../../outside/Form2.h\"")
put(${walking} sequence/Inline.cpp "#include \"Inline.inl\"")
put(${walking} sequence/Inline.inl "#include \"mainwindow/Form2.h\"")
put(${walking} model/Root.cpp "#include \"Shared.hpp\"")
put(${walking} Shared.hpp "#include \"platform/gui/HeldInput.h\"")
put(${walking} startup/Pure.cpp "#include <QString>")
put(${walking} maintenance/Reader.cpp "#include <QtWidgets>")
put(${walking} maintenance/Link.cpp "#include \"host/WindowHost.h\"")
put(${walking} switchwindows/Face.h "#include <QtGui/QColor>")
put(${walking} switchwindows/Rules.cpp "#include \"switchwindows/Face.h\"")
put(${walking} devicelink/Paint.cpp "#include <QColor>")
put(${walking} devicelink/Named.cpp "#define WINDOW \"mainwindow/Form2.h\"\n#include WINDOW")
put(${walking} mainwindow/Form2Controls.cpp "const PanelPlace kPlaces[] = {\n    {1, 0, 0, 3127, 3105},\n};")
put(${walking} model/SchematicGeometry.cpp "Frame f()\n{\n    return {480, 3000};\n}")
put(${walking} model/PanelLayout.cpp "const Row rows[] = {\n    {QStringLiteral(\"1SP2T\")},\n};")
put(${walking} model/SwitchVariants.cpp "    two.note = {240, 6810, 8445, 330};")
run_layering("${walking}" "sequence/Rule,maintenance/Reader,maintenance/Link,switchwindows/Rules,sequence/Gone" rc text)
if(rc EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with forbidden includes: ${text}")
endif()
require_named("${text}"
    "sequence/Dot.cpp includes mainwindow/"
    "host/Slashes.h includes platform/gui/"
    "maintenance/Up.cpp includes mainwindow/"
    "startup/Round.cpp includes sequence/"
    "platform/Beside.cpp includes platform/gui/"
    "sequence/Inline.inl includes mainwindow/"
    "Shared.hpp includes platform/gui/ (model may include: platform)"
    "startup/Pure needs no widgets: name it in the widget-free list"
    "maintenance/Reader is named widget-free, but maintenance/Reader.cpp includes <QtWidgets> (QtWidgets)"
    "maintenance/Link is named widget-free, but maintenance/Link.cpp includes host/"
    "switchwindows/Rules is named widget-free, but switchwindows/Rules.cpp includes switchwindows/Face.h, which needs widgets"
    "sequence/Gone is named widget-free, but no window folder holds sequence/Gone.h or sequence/Gone.cpp"
    "devicelink/Paint.cpp includes <QColor> (devicelink builds on QtCore and QtNetwork only)"
    "model/Out.h includes ../../outside/Form2.h (a path out of the source tree)"
    "devicelink/Named.cpp: #include WINDOW (an include whose path is not written out)"
    "mainwindow/Form2Controls.cpp: a row without field names: {1, 0, 0, 3127, 3105},"
    "model/SchematicGeometry.cpp: a row without field names: return {480, 3000}"
    "model/PanelLayout.cpp: a row without field names: {QStringLiteral(\"1SP2T\")},"
    "model/SwitchVariants.cpp: a row without field names: two.note = {240, 6810, 8445, 330}")
message(STATUS "The check passes the tree that keeps the rules and names every way around them")
