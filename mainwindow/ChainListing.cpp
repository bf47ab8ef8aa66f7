/*
 * Fills the main window's master labels and chain list, either from the unit or from the demo
 * settings. enumerate() clears every control, decides between the unit and demo mode, lists the
 * chain and selects its first line. listUnitChain asks the master for its identity and slave
 * count, then asks each module at its chain address. The heartbeat indicator shows green for a
 * reached unit and red for demo.
 */
#include "mainwindow/ChainListing.h"

#include "devicelink/USB_Control.h"
#include "host/Links.h"
#include "host/WindowHost.h"
#include "mainwindow/Heartbeat.h"
#include "mainwindow/ModuleSelection.h"
#include "mainwindow/ChainList.h"
#include "model/CommandLanguage.h"
#include "mainwindow/MainWindowRules.h"
#include "platform/Dialogs.h"
#include "platform/Sleeper.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>

ChainListing::ChainListing(WindowHost &host, USB_Control &usb, Heartbeat &heartbeat, ModuleSelection &selection,
                           const Controls &controls)
    : QObject(controls.window), host_(host), m1(usb), heartbeat_(heartbeat), selection_(selection),
      Label1_2(controls.masterModelName), Label1_4(controls.masterSerialNumber), Label1_6(controls.moduleCount),
      Label88(controls.indicator), List1(controls.list)
{
}

bool ChainListing::enumerate()
{
    AppState &s = host_.state();
    Label1_2->clear();
    Label1_4->clear();
    Label1_6->clear();
    List1->clear();

    // Null means no link. The window's USB object is reached only when Connect to the master's
    // serial gives nonzero; any other link counts as reached as it is.
    ScpiLink *link = Links::byTransport(host_, m1);
    const bool reached = link && (link != &m1 || m1.Connect(s.MasterSN) != 0);
    if (!reached) {
        Label88->setText(QStringLiteral("Demo Mode"));
        heartbeat_.setIndicator(Heartbeat::kLightRed);
        // If demo mode is already on, nothing is asked. Otherwise No ends the program and Yes
        // turns demo mode on.
        if (!Links::inDemo(s, Links::Demo::Mode) &&
            host_.dialogs().message(QStringLiteral("Run Demo Mode ?"), Dialogs::Buttons::YesNo, Dialogs::Icon::Question) ==
                Dialogs::Answer::No) {
            host_.endProgram();
            return false;
        }
        Links::setDemo(s, Links::Demo::Mode, true);
    } else {
        heartbeat_.setIndicator(Heartbeat::kGreen);
    }

    // Demo mode is tested, not reached, so a reached unit is still listed from the demo when demo
    // mode was already set. Without demo mode, reached was true, so link is not null.
    if (Links::inDemo(s, Links::Demo::Mode))
        listDemoChain();
    else
        listUnitChain(*link);
    if (List1->count() > 0) {
        selection_.selectFirstLine();
    }
    return true;
}

void ChainListing::listDemoChain()
{
    const AppState &s = host_.state();
    Label1_2->setText(QStringLiteral("Demo Mode"));
    Label1_4->setText(QStringLiteral("123450000"));
    // DemoSlaves is clamped to -1..99, giving 0 to 100 lines. Example: DemoSlaves 5 gives 6 lines,
    // 00 to 05.
    const int modules = std::clamp(int(s.DemoSlaves), -1, ChainList::kMostSlaves) + 1;
    Label1_6->setText(QString::number(modules));
    for (int n = 0; n < modules; ++n)
        List1->addItem(ChainList::line(n, ChainList::demoModel(n, s.DemoModel), ChainList::demoSerial(n)));
}

void ChainListing::listUnitChain(ScpiLink &link)
{
    // The master answers unaddressed first (whole replies), then numbers its
    // slaves; every module, the master as 00, is then asked at its address.
    auto value = [](const ScpiAnswer &a) { return a.answered ? a.reply : QString(); };
    Label1_2->setText(value(link.ask(QStringLiteral(":mn?"))));
    Label1_4->setText(value(link.ask(QStringLiteral(":sn?"))));
    // The reply to the address assignment is ignored; a 3 ms pause separates it from the count
    // query.
    link.ask(QStringLiteral(":ASSIGNADDRESSES"));
    Sleeper::get().sleepMs(3);
    const ScpiAnswer count = link.ask(QStringLiteral(":NumberOfSlaves?"));
    const ChainList::ModuleCount m = ChainList::modulesFrom(count.answered, count.reply);
    // The label shows the computed count even when the loop below stops early at a silent module.
    Label1_6->setText(QString::number(m.modules));
    if (m.unreadable)
        host_.dialogs().message(ChainList::unreadableCountMessage(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation);
    for (int n = 0; n < m.modules; ++n) {
        const ScpiAnswer model = link.ask(CommandLanguage::addressed(n, QStringLiteral(":MN?")));
        const ScpiAnswer sn = link.ask(CommandLanguage::addressed(n, QStringLiteral(":SN?")));
        if (!model.answered && !sn.answered) {
            // A module that answers nothing ends the chain here: each one
            // after it would cost the link's whole wait twice over.
            host_.dialogs().message(MainWindowRules::silentModuleMessage(n), Dialogs::Buttons::Ok,
                                    Dialogs::Icon::Exclamation);
            break;
        }
        // Unanswered replies reach valueFrom5th as empty strings, so a module that answers only
        // one query still gets a line.
        List1->addItem(ChainList::line(n, CommandLanguage::valueFrom5th(value(model)),
                                       CommandLanguage::valueFrom5th(value(sn))));
    }
}
