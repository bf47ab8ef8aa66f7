#pragma once

#include <QString>
#include <QStringList>

// The file picker's path rules, apart from its window.
class BrowsePaths
{
public:
    // The folder and the name joined by one "/" (none added when the folder
    // already ends in one, as the root does).
    static QString join(const QString &folder, const QString &name);
    // Whether a file name matches the list's pattern: "*" any run of
    // characters, "?" one character, several patterns separated by ";"; a
    // pattern ending in ".*" also matches the name without any extension, so
    // "*.*" matches every name, with or without a dot.
    static bool matches(const QString &pattern, const QString &name);
    // Whether a file can be created under `path`: a probe file created new
    // next to it (it never replaces a file that is there) and deleted again;
    // only what the probe itself created is deleted.
    static bool canCreate(const QString &path);

    // The drive list: "/" first, then the roots of the volumes the system
    // lists (absolute paths as given, at most `max` entries in all), each
    // once. The root is always there, also where the system lists none of the
    // volumes the program's folders lie on (a chroot, some containers).
    static QStringList drives(const QStringList &volumeRoots, int max);
    // The drive that holds `folder`: the deepest entry of `drives` that the
    // folder lies in, whole path components compared; "/" where none does.
    static QString driveOf(const QString &folder, const QStringList &drives);
};
