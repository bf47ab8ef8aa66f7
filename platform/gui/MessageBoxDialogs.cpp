#include "platform/gui/MessageBoxDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Text, title, icon and buttons, the same for a box that is waited for and one that is not.
void setUp(QMessageBox &box, const QString &text, Dialogs::Buttons buttons, Dialogs::Icon icon, const QString &title)
{
    using Buttons = Dialogs::Buttons;
    using Icon = Dialogs::Icon;
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? Dialogs::applicationTitle() : title);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    }
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::Ok: set = QMessageBox::Ok; break;
    case Buttons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
    case Buttons::AbortRetryIgnore: set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    }
    box.setStandardButtons(set);
}
} // namespace

Dialogs::Answer MessageBoxDialogs::message(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    QMessageBox box(QApplication::activeWindow());
    setUp(box, text, buttons, icon, title);
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: break;
    }
    // The close box answers like the box's escape button.
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    default: return Answer::Cancel;
    }
}

void MessageBoxDialogs::notify(const QString &text, Icon icon, const QString &title)
{
    // Modal as a box that is waited for, but without an event loop of its
    // own: the code that showed it goes on, and the events that show, paint
    // and answer it run wherever the program lets events run next. It goes
    // with the window it belongs to, or once it is answered.
    auto *box = new QMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    setUp(*box, text, Buttons::Ok, icon, title);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

void MessageBoxDialogs::beep() { QApplication::beep(); }
