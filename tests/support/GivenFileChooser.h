#pragma once

#include "platform/gui/FileChooser.h"

#include <vector>

// Answers every file dialog with `path` (empty: cancelled) and records what
// each dialog asked. Installs itself while it lives.
class GivenFileChooser : public FileChooser
{
public:
    struct Asked
    {
        QString title;
        QString fileName;
    };
    GivenFileChooser() { FileChooser::set(this); }
    ~GivenFileChooser() override { FileChooser::set(nullptr); }
    QString openFile(QWidget *, const QString &title, const QString &fileName) override
    {
        asked.push_back({title, fileName});
        return path;
    }

    QString path;
    std::vector<Asked> asked;
};
