# The check's own test: on a small tree whose windows ask through the host
# they were given it passes; with a window file of each folder, of any
# extension, naming a demo field or reaching for WindowHost::get(),
# Dialogs::get(), FileChooser::get() or ProgramExit it fails and names each of them, also where
# the window reaches the host through code in the host's headers
# (findWindow<T>(kind), or a helper that calls it); so it does for a file of
# devicelink/ or host/ that reaches for one of them.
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
  put(${tree} switchwindows/SwitchWindow.cpp "if (variant_.clearsDemoChosen)")
  put(${tree} sequence/SequenceForm1.cpp "bool runsSwitchDemos = false;")
  put(${tree} maintenance/FirmwareInfoForm.cpp "// a demo mode\nAppState &s = host_.state();")
  put(${tree} host/WindowHost.cpp "WindowHost &WindowHost::get()\n{\n    return *current;\n}")
  # Boxes and the end as they were handed in.
  put(${tree} mainwindow/Diagnostics.cpp "context_.dialogs().message(text);\nhost_.endProgram();")
  put(${tree} devicelink/EthernetLinkExchange.cpp "dialogs_.message(text);\nendProgram_();")
  put(${tree} host/DamagedFirmware.cpp "Dialogs &d = host.dialogs();\nMyDialogs::getter();")
  # The host's headers: one overload of findWindow reaches WindowHost::get(),
  # the other uses the host given; what a comment or a text says reaches nothing.
  put(${tree} host/WindowHost.h [=[
#include <QWidget>
class WindowHost
{
public:
    static WindowHost &get();
    virtual QWidget *find(WindowKind kind) const = 0;
    // The main window: what WindowHost::get() would give.
    QWidget *main() const { return find(WindowKind::Form2); }
    const char *says() const { return "WindowHost::get()"; }
};
template <class T>
T *findWindow(const WindowHost &host, WindowKind kind)
{
    return qobject_cast<T *>(host.find(kind));
}]=])
  put(${tree} host/MainWindowView.h [=[
class MainWindowView;
inline MainWindowView *viewOf(const WindowHost &host,
                              int which = 0)
{
    return findWindow<MainWindowView>(host, WindowKind::Form2); /* not WindowHost::get() */
}]=])
  put(${tree} startup/StartForm.h "auto *f = findWindow<EthernetFindDevicesForm>(host_, WindowKind::EthernetFindDevicesForm);")
  put(${tree} mainwindow/Heartbeat.cpp "MainWindowView *v = viewOf(host_);
v = viewOf(host_, 1);
QWidget *m = host_.main();")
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
put(${naming} switchwindows/SwitchWindow.cpp "s.SwitchDemo=1;")
put(${naming} sequence/SequenceRun.inl "if (state().SwitchDemo == 1)")
put(${naming} maintenance/deep/Nested.h "// reads DemoChosen")
put(${naming} maintenance/FirmwareUpdate.cpp "WindowHost &host = WindowHost::get();")
put(${naming} sequence/BrowseForm.cpp "    WindowHost::get ().state();")
# Reaching it through the host's headers: the overload that calls it, and a
# helper that calls that overload, each however it is spaced.
file(APPEND ${naming}/host/WindowHost.h [=[
template <class T>
T *findWindow(WindowKind kind)
{
    return findWindow<T>(WindowHost::get(), kind);
}
]=])
put(${naming} host/SequenceWindowSetup.h [=[
template <class T> inline T *
loadedOr(WindowKind kind, T *given = nullptr)
{
    T *found = findWindow <T> ( kind );
    return found ? found : given;
}]=])
put(${naming} maintenance/FWForm.cpp "Form2 *main = findWindow<Form2>(WindowKind::Form2);")
put(${naming} switchwindows/deep/Poll.inl "auto *s = findWindow<SequenceForm1>(\n    WindowKind::SequenceForm1);")
put(${naming} startup/ListForm.cpp "auto *s = loadedOr<StartForm>(WindowKind::StartForm);")
put(${naming} mainwindow/OnceOnlyMessages.cpp "Dialogs::get().message(text);")
put(${naming} switchwindows/deep/Box.inl "Dialogs &d = Dialogs :: get ();")
put(${naming} maintenance/SettingsSave.cpp "ProgramExit::end();")
put(${naming} maintenance/FirmwareInfoForm.cpp "QString f = FileChooser::get().openFile(this, title, name);")
put(${naming} host/FileOffer.cpp "QString f = FileChooser::get().openFile(nullptr, title, name);")
put(${naming} devicelink/SshEngine.cpp "if (Dialogs::get().message(text) == Dialogs::Answer::Yes)")
put(${naming} devicelink/deep/Ends.h "#include \"platform/ProgramExit.h\"")
put(${naming} host/Links.cpp "WindowHost &host = WindowHost::get();")
put(${naming} host/WindowHost.cpp "WindowHost &WindowHost::get()\n{\n    return Dialogs::get().host();\n}")
run_check("${naming}" rc text)
if(rc EQUAL 0)
  message(FATAL_ERROR "The check passed a tree whose windows name the demo fields")
endif()
require_named("${text}" "startup/StartForm.cpp names DemoMode" "mainwindow/Heartbeat.cpp names DemoMode"
               "switchwindows/SwitchWindow.cpp names SwitchDemo" "sequence/SequenceRun.inl names SwitchDemo"
               "maintenance/deep/Nested.h names DemoChosen" "maintenance/FirmwareUpdate.cpp names WindowHost::get"
               "sequence/BrowseForm.cpp names WindowHost::get"
               "maintenance/FWForm.cpp calls findWindow with 1 argument(s), which reaches WindowHost::get through host/WindowHost.h"
               "switchwindows/deep/Poll.inl calls findWindow with 1 argument(s)"
               "startup/ListForm.cpp calls loadedOr with 1 argument(s), which reaches WindowHost::get through host/SequenceWindowSetup.h"
               "mainwindow/OnceOnlyMessages.cpp names Dialogs::get" "switchwindows/deep/Box.inl names Dialogs::get"
               "maintenance/SettingsSave.cpp names ProgramExit"
               "maintenance/FirmwareInfoForm.cpp names FileChooser::get" "host/FileOffer.cpp reaches for FileChooser::get 1 time(s)"
               "devicelink/SshEngine.cpp reaches for Dialogs::get 1 time(s)" "devicelink/deep/Ends.h includes ProgramExit"
               "host/Links.cpp reaches for WindowHost::get 1 time(s)" "host/WindowHost.cpp reaches for Dialogs::get 1 time(s)"
               "host/WindowHost.h reaches for WindowHost::get 1 time(s)")
foreach(kept "startup/StartForm.h" "calls viewOf" "calls main" "calls says" "through host/MainWindowView.h" "host/WindowHost.h names"
        "mainwindow/Diagnostics.cpp" "devicelink/EthernetLinkExchange.cpp" "host/DamagedFirmware.cpp"
        "host/WindowHost.cpp reaches for WindowHost::get")
  string(FIND "${text}" "${kept}" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "The check named \"${kept}\", which reaches the host only through the host it was given: ${text}")
  endif()
endforeach()
message(STATUS "The check passes windows that ask the host they were given and names each one that does not")
