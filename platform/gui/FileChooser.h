#pragma once

#include <QString>

class QWidget;

// The file-open dialog. Tests put in a chooser that returns a given path.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // The chosen file's full path; empty when the user cancels.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &fileName) = 0;

    static FileChooser &get();
    // nullptr restores the real dialog (QFileDialog).
    static void set(FileChooser *chooser);
};
