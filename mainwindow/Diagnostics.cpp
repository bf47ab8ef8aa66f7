/*
 * Builds hidden test controls on the main window and wires their buttons to hand-run chain
 * exercises. These are LED on and off for one module, an endless LED round over every listed
 * module, raw SCPI sends with their replies shown, and label or state commands repeated twenty
 * times. Each exercise takes the command path from PanelContext and does nothing in demo mode or
 * without a path. The LED round and the two LED buttons share ledLoopStop_: the buttons set it to
 * -1, which ends the round at its next check. The round reads its module count from the main
 * window's count label.
 */
#include "mainwindow/Diagnostics.h"

#include "devicelink/ScpiLink.h"
#include "mainwindow/PanelContext.h"
#include "mainwindow/ChainList.h"
#include "model/CommandLanguage.h"
#include "mainwindow/MainWindowRules.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Numbers.h"
#include "platform/Sleeper.h"
#include "platform/gui/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    return placed(new QPushButton(text, parent), name, x, y, w, h);
}

} // namespace

Diagnostics::Diagnostics(PanelContext &context, QWidget *window, const QLabel *moduleCount)
    : QObject(window), context_(context), moduleCount_(moduleCount)
{
    // Test controls for exercising a chain by hand; nothing in the program shows them.
    const int x = 12000, y = 9600;
    auto hidden = [](QWidget *w) {
        w->hide();
        return w;
    };
    auto *c1 = button(window, "Command1", QStringLiteral("Command1"), x, y, 1200, 375);
    auto *c15 = button(window, "Command15", QStringLiteral("Test"), x + 1320, y, 1200, 375);
    auto *c3 = button(window, "Command3", QStringLiteral("Turn LED ON"), x, y + 480, 1500, 375);
    auto *c4 = button(window, "Command4", QStringLiteral("Turn LED OFF"), x + 1620, y + 480, 1500, 375);
    auto *l8 = plainLabel(window, "Label1_8", QStringLiteral("Module No:"), x + 3240, y + 540, 1000, 255);
    Text1 = captioned(placed(new QLineEdit(QStringLiteral("1"), window), "Text1", x + 4320, y + 480, 600, 315), l8);
    // Two characters at most, enough for chain addresses up to 99.
    Text1->setMaxLength(2);
    Text1->setAlignment(Qt::AlignCenter);
    auto *c5 = button(window, "Command5", QStringLiteral("Turn ALL LED ON/OFF"), x, y + 960, 2400, 375);
    auto *l9 = plainLabel(window, "Label1_9", QStringLiteral("Send SCPI Command:"), x, y + 1440, 2000, 255);
    Text2 = captioned(placed(new QLineEdit(QStringLiteral(":01:SP2T:A:LABEL:ABcdE"), window), "Text2", x, y + 1740,
                             3000, 315),
                      l9);
    auto *c6 = button(window, "Command6", QStringLiteral("Send"), x + 3120, y + 1710, 900, 375);
    LabelRet = plainLabel(window, "LabelRet", QStringLiteral("RET"), x + 4140, y + 1740, 3000, 315);
    auto *l10 = plainLabel(window, "Label1_10", QStringLiteral("Send SCPI Command:"), x, y + 2160, 2000, 255);
    Text3 = captioned(placed(new QLineEdit(QStringLiteral(":01:SP2T:A:LABEL?"), window), "Text3", x, y + 2460, 3000,
                             315),
                      l10);
    auto *c7 = button(window, "Command7", QStringLiteral("Send"), x + 3120, y + 2430, 900, 375);
    LabelRet2 = plainLabel(window, "LabelRet2", QStringLiteral("RET"), x + 4140, y + 2460, 3000, 315);
    auto *c8 = button(window, "Command8", QStringLiteral("Command8"), x, y + 2880, 1200, 375);
    Label2 = plainLabel(window, "Label2", QStringLiteral("Label2"), x + 1320, y + 2940, 1500, 255);
    auto *c9 = button(window, "Command9", QStringLiteral("Command9"), x, y + 3360, 1200, 375);
    auto *Text4 = placed(new QLineEdit(QStringLiteral("0"), window), "Text4", x + 1320, y + 3360, 600, 315);
    Text4->setMaxLength(2);
    // Every control built here, labels and boxes included, is hidden at once.
    for (QWidget *w : std::initializer_list<QWidget *>{c1, c15, c3, c4, l8, Text1, c5, l9, Text2, c6,
                                                        LabelRet, l10, Text3, c7, LabelRet2, c8, Label2, c9,
                                                        Text4})
        hidden(w);
    connect(c1, &QPushButton::clicked, this, &Diagnostics::Command1_Click);
    connect(c15, &QPushButton::clicked, this, &Diagnostics::Command15_Click);
    connect(c3, &QPushButton::clicked, this, &Diagnostics::Command3_Click);
    connect(c4, &QPushButton::clicked, this, &Diagnostics::Command4_Click);
    connect(c5, &QPushButton::clicked, this, &Diagnostics::Command5_Click);
    connect(c6, &QPushButton::clicked, this, &Diagnostics::Command6_Click);
    connect(c7, &QPushButton::clicked, this, &Diagnostics::Command7_Click);
    connect(c8, &QPushButton::clicked, this, &Diagnostics::Command8_Click);
    connect(c9, &QPushButton::clicked, this, &Diagnostics::Command9_Click);
}

void Diagnostics::Command1_Click()
{
    ScpiLink *link = context_.commandPath();
    if (context_.demo() || !link)
        return;
    // Each command of the rules' diagnostic list is sent in order, and the replies are ignored.
    for (const QString &c : MainWindowRules::diagnosticCommandList())
        link->ask(c);
}

void Diagnostics::Command15_Click()
{
    ScpiLink *link = context_.commandPath();
    if (context_.demo() || !link)
        return;
    // 200 sends in all, alternating STATE:2 and STATE:1 at address 00, with replies ignored.
    for (int i = 0; i < 100; ++i) {
        link->ask(QStringLiteral(":00:SP2T:B:STATE:2"));
        link->ask(QStringLiteral(":00:SP2T:B:STATE:1"));
    }
}

void Diagnostics::Command3_Click() { ledCommand(QStringLiteral(":led:1")); }
void Diagnostics::Command4_Click() { ledCommand(QStringLiteral(":led:0")); }

void Diagnostics::ledCommand(const QString &command)
{
    // Set before the demo and path checks, so clicking either LED button always stops a running
    // LED round, even when its own command is not sent.
    ledLoopStop_ = -1;
    // The box's leading number is rounded half to even; no value results when it cannot be placed
    // in 0..99, and the user is told.
    const auto n = Numbers::roundHalfEven(Numbers::leadingNumber(Text1->text()), 0, ChainList::kMostSlaves);
    ScpiLink *link = context_.commandPath();
    if (context_.demo() || !link)
        return;
    if (!n) {
        context_.dialogs().message(QStringLiteral("Module No: must be a chain address from 0 to 99"));
        return;
    }
    const ScpiAnswer a = link->ask(CommandLanguage::addressed(int(*n), command));
    // A failure, or a refusal the unit gives as a negative number, is shown.
    if (!a.answered || Numbers::leadingNumber(a.reply) < 0)
        context_.dialogs().message(a.reply.mid(3));
}

void Diagnostics::Command5_Click()
{
    // 0 means running. The LED buttons change it from inside one of the event pumps below.
    ledLoopStop_ = 0;
    // The transport is picked once for the whole loop.
    ScpiLink *link = context_.commandPath();
    if (context_.demo() || !link)
        return;
    // Diagnostics is a child of the window, so this pointer turns null if the window was destroyed
    // during a pump. Every pump is followed by a check.
    QPointer<Diagnostics> self(this);
    Dialogs &boxes = context_.dialogs();
    auto beepUnless = [&boxes](bool ok) {
        if (!ok)
            boxes.beep();
    };
    // Runs until "Turn LED ON" or "Turn LED OFF" is clicked from one of its
    // event pumps: they stand between exchanges and let the user's input in.
    while (self && ledLoopStop_ == 0) {
        // Read again each round, so a chain relisted during a pump changes the next round.
        const int modules = int(Numbers::leadingNumber(moduleCount_->text()));
        // At most 100 modules, addresses 00 to 99, whatever the label says.
        for (int n = 0; n < std::min(modules, ChainList::kMostSlaves + 1) && self && ledLoopStop_ == 0; ++n) {
            // Each expected reply starts with the module's address prefix and a colon. A reply
            // that differs only beeps, and the round goes on.
            const QString p = CommandLanguage::addressPrefix(n) + QStringLiteral(":");
            beepUnless(link->ask(CommandLanguage::addressed(n, QStringLiteral(":led:1"))).reply == p + QStringLiteral("1"));
            EventPump::pumpWithUserInput();
            if (!self)
                return;
            beepUnless(link->ask(CommandLanguage::addressed(n, QStringLiteral(":mn?"))).reply.startsWith(p + QStringLiteral("USB")));
            Sleeper::get().sleepMs(100);
            beepUnless(link->ask(CommandLanguage::addressed(n, QStringLiteral(":led:0"))).reply == p + QStringLiteral("1"));
            beepUnless(link->ask(CommandLanguage::addressed(n, QStringLiteral(":sn?"))).reply.startsWith(p + QStringLiteral("116")));
            EventPump::pumpWithUserInput();
            if (!self)
                return;
            Sleeper::get().sleepMs(100);
        }
        if (!self)
            return;
        EventPump::pumpWithUserInput();
        if (modules <= 0 && self && ledLoopStop_ == 0)
            Sleeper::get().sleepMs(100); // an empty chain: wait for the stop without spinning
    }
}

void Diagnostics::Command6_Click() { sendOperatorText(Text2, LabelRet); }
void Diagnostics::Command7_Click() { sendOperatorText(Text3, LabelRet2); }

void Diagnostics::sendOperatorText(QLineEdit *box, QLabel *reply)
{
    const QString text = box->text();
    ScpiLink *link = context_.commandPath();
    if (context_.demo() || !link)
        return;
    // The refusal rules depend on whether the path is the USB one.
    if (const std::optional<QString> why = MainWindowRules::operatorTextRefusal(text, context_.overUsb(link))) {
        reply->clear(); // no reply stands beside a text that was not sent
        context_.dialogs().message(*why);
        return;
    }
    // A raw-reply tool hides nothing: the whole reply, the link's own failure values included.
    QString r;
    link->Send_SCPI(text, r);
    reply->setText(r);
}

void Diagnostics::Command8_Click()
{
    if (context_.demo())
        return;
    // Times twenty label writes and read-backs through the two send handlers; the elapsed seconds
    // go to Label2.
    const int64_t started = Clock::get().nowMs();
    QString text;
    for (int i = 0; i < 20; ++i) {
        // The label grows by one letter per pass: "A", "AB", and so on up to the letters A through
        // T.
        text += QChar(char16_t(u'A' + i));
        Text2->setText(QStringLiteral(":02:SP2T:D:LABEL:") + text);
        Text3->setText(QStringLiteral(":02:SP2T:D:LABEL?"));
        Command6_Click();
        Command7_Click();
        // The read-back is expected to be the command's first four characters followed by the
        // label, such as ":02:AB" on the second pass; anything else beeps.
        if (LabelRet2->text() != Text2->text().left(4) + text)
            context_.dialogs().beep();
    }
    Label2->setText(QString::number(double(Clock::get().nowMs() - started) / 1000.0));
}

// Sends twenty state commands, each with a longer trailing text, through Text2. Text3 is set to a
// model query but is never sent here.
void Diagnostics::Command9_Click()
{
    if (context_.demo())
        return;
    QString text;
    for (int i = 0; i < 20; ++i) {
        text += QChar(char16_t(u'A' + i));
        Text2->setText(QStringLiteral(":02:SP2T:A:STATE:2 ") + text);
        Text3->setText(QStringLiteral(":02:mn?"));
        Command6_Click();
    }
}
