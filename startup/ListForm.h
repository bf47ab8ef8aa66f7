#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class WindowHost;

// Picks the chain master's serial number from the units attached by USB
// ("O.K" stores it in the program state). No window opens it.
class ListForm : public QWidget
{
    Q_OBJECT
public:
    explicit ListForm(WindowHost &host, QWidget *parent = nullptr);

    // "O.K" (and a double-click on an entry).
    void Command1_Click();
    // "Cancel": ends the program.
    void Command2_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    WindowHost &host_;
    QLabel *Label1 = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    bool chosen_ = false;
};
