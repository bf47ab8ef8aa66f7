#pragma once

#include "platform/Dialogs.h"

// Dialogs shown as QMessageBox, centred on the active window; beep through QApplication.
class MessageBoxDialogs : public Dialogs
{
public:
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    // A QMessageBox shown application-modal that deletes itself once answered.
    void notify(const QString &text, Icon icon, const QString &title) override;
    void beep() override;
};
