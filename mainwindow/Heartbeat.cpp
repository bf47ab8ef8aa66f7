#include "mainwindow/Heartbeat.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/ETR_Switch2.h"
#include "host/Links.h"
#include "host/WindowHost.h"
#include "mainwindow/OnceOnlyMessages.h"
#include "mainwindow/PanelContext.h"
#include "model/LinkModes.h"
#include "mainwindow/MainWindowRules.h"
#include "platform/EventPump.h"
#include "platform/TimerPause.h"
#include "platform/gui/Controls.h"
#include "platform/gui/SharedPalette.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

Heartbeat::Heartbeat(WindowHost &host, PanelContext &context, QWidget *window, QLabel *indicator)
    : QObject(window), host_(host), context_(context), Label88(indicator)
{
    setIndicator(kGreen);

    Timer1 = new QTimer(window);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);

    // Beside a Telnet exchange of ETR_Main the heartbeat goes over its own line.
    EventPump::onTick(Timer1, this, &Heartbeat::Timer1_Timer, EventPump::BesideTelnet);
}

void Heartbeat::setIndicator(uint32_t colour)
{
    SharedPalette::setColour(Label88, QPalette::Window, bgr(colour));
    // A screen reader is told in words what the colour shows (the caption
    // names the link).
    const QString heard = colour == kGreen ? QStringLiteral("Connected: the unit answers")
                          : colour == kRed ? QStringLiteral("Not connected: the unit does not answer")
                                           : QStringLiteral("No unit: demo mode");
    if (Label88->accessibleDescription() != heard)
        Label88->setAccessibleDescription(heard);
}

bool Heartbeat::pause() { return TimerPause::pause(*Timer1); }

void Heartbeat::resume() { TimerPause::resume(*Timer1); }

void Heartbeat::Timer1_Timer()
{
    const AppState &s = host_.state();
    // The tick is connected through the pump's rule: it never runs inside an
    // exchange but a Telnet one of ETR_Main, nor while the tick before is
    // still under way (a transport's message it shows included).
    if (Links::inDemo(s, Links::Demo::Mode))
        return;
    // Over USB the command path connects m1 to the master first.
    ScpiLink *link = context_.commandPath();
    if (!link)
        return;
    if (!context_.overUsb(link) && s.EthProtocol == EthProtocols::Telnet) {
        // The heartbeat never enters ETR_Main's Telnet session: it asks ETR_Poll by HTTP.
        MainWindowRules::aimHeartbeatLink(host_.ETR_Main(), host_.ETR_Poll());
        link = &host_.ETR_Poll();
    }
    QPointer<Heartbeat> self(this);
    const ScpiAnswer a = [&] {
        // A transport's message is told once, not on every tick that fails the same way.
        OnceOnlyMessages::Scope once(context_.linkMessages(), context_.dialogs());
        return link->ask(QStringLiteral(":Firmware?"));
    }();
    if (!self)
        return;
    const bool connected = MainWindowRules::heartbeatConnected(a.answered, a.reply);
    if (connected)
        context_.linkMessages().rearm();
    setIndicator(connected ? kGreen : kRed);
    // A failed exchange may have waited the link's whole time: the next tick
    // comes a full period after this one ended, not at once, so the window
    // answers the user between ticks.
    if (!connected && Timer1->isActive())
        Timer1->start();
}
