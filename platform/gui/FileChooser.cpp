/*
 * Serves the file-open dialog through a replaceable global: get() returns the chooser last passed
 * to set(), or, while that is null, one backed by QFileDialog.
 */
#include "platform/gui/FileChooser.h"

#include <QFileDialog>

namespace {
class DialogFileChooser : public FileChooser
{
public:
    QString openFile(QWidget *parent, const QString &title, const QString &fileName) override
    {
        QFileDialog dialog(parent, title);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // The given name comes first and is the filter shown; "*" lets any other file be chosen.
        dialog.setNameFilters({fileName, QStringLiteral("*")});
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }
};

FileChooser *&current()
{
    static FileChooser *c = nullptr;
    return c;
}
} // namespace

FileChooser &FileChooser::get()
{
    static DialogFileChooser real;
    return current() ? *current() : real;
}

void FileChooser::set(FileChooser *chooser) { current() = chooser; }
