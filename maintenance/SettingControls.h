#pragma once

#include <QStringList>

#include <vector>

class QCheckBox;
class QLineEdit;
class QObject;

// One setting of the network settings window as the window holds it: the
// controls that show it (four boxes for an address, one box, or a check box)
// and whether what they hold was read from the unit or filled in by the
// user. Code changes a setting's controls only through set(), setTicked()
// and unread(), with the controls' signals blocked; every other change of
// them is the user's (by keyboard, paste or a screen reader) and marks the
// setting filled in, so what a field shows and whether "Save" may store it are
// one record. A rule of the window that follows a control's state is applied
// by the window after a change by code.
class SettingControls
{
public:
    // The controls of the setting; `context` owns the connections.
    void bind(QObject *context, std::vector<QLineEdit *> boxes);
    void bind(QObject *context, QCheckBox *box);
    // Read (or copied): each box its text.
    void set(const QStringList &texts);
    void set(const QString &text) { set(QStringList{text}); }
    // A text of the window's own, not read from the unit: shown, and not
    // stored until the user changes it.
    void fill(const QString &text);
    // Read: the check box ticked or not.
    void setTicked(bool ticked);
    // The read failed: the boxes empty, the check box in its third, unset state.
    void unread();
    bool known() const { return known_; }

private:
    std::vector<QLineEdit *> boxes_;
    QCheckBox *check_ = nullptr;
    bool known_ = false;
};
