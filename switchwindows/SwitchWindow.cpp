// The single-switch window: its construction, its show and close, the end of
// the program it asks for, and the unit's address. Its other jobs stand in
// files of their own: building the controls (SwitchWindowControls.cpp), the
// load and the activation (SwitchWindowLoad.cpp), the positions
// (SwitchWindowPositions.cpp), the connection poll
// (SwitchWindowConnectionPoll.cpp) and the firmware and sequence windows it
// opens (SwitchWindowChildWindows.cpp).
#include "switchwindows/SwitchWindow.h"

#include "host/WindowHost.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/gui/ProgramActivation.h"
#include "platform/gui/Twips.h"
#include "switchwindows/SwitchChildWindows.h"
#include "switchwindows/SwitchConnectionPoll.h"
#include "switchwindows/SwitchPositions.h"
#include "switchwindows/SwitchRules.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {
const QString kAddressRange = QStringLiteral("Address Value must be between 1 to 255");
const QString kAddressChanged = QStringLiteral("Address successfully changed");
} // namespace

SwitchWindow::SwitchWindow(WindowHost &host, WindowKind kind, QWidget *parent)
    : QWidget(parent), variant_(SwitchVariant::of(kind)), host_(host), unit_(host_)
{
    setObjectName(windowKindName(kind));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(tw(variant_.width), tw(variant_.height));
    buildControls();

    SwitchContext &context = *this;
    poll_ = new SwitchConnectionPoll(host_, context, unit_, variant_, SwitchConnectionPoll::Controls{this, SN});
    childWindows_ = std::make_unique<SwitchChildWindows>(host_, context, *poll_, variant_,
                                                         SwitchChildWindows::Controls{this, ModelName, SN});

    auto *activation = new ProgramActivation(this);
    // Right after the activation event, not inside it: the activation may
    // put up message boxes of its own. A posted event also runs inside a
    // wait: the activation's exchanges and poll then follow the exchange
    // under way (they would find its link busy and read the unit as gone).
    connect(
        activation, &ProgramActivation::activated, this,
        [this] {
            QPointer<SwitchWindow> self(this);
            EventPump::whenWaitsEnd([self] {
                if (self)
                    self->Activate();
            });
        },
        Qt::QueuedConnection);
}

SwitchWindow::~SwitchWindow() { poll_->stop(); }

void SwitchWindow::startPoll() { poll_->start(); }
void SwitchWindow::stopPoll() { poll_->stop(); }

bool SwitchWindow::pausePoll() { return poll_->pause(); }

void SwitchWindow::resumePoll() { poll_->resume(); }

void SwitchWindow::PSTimer_Timer() { poll_->tick(); }

void SwitchWindow::LabelFW_Click() { childWindows_->openFirmwareWindow(); }

void SwitchWindow::Command3_Click() { childWindows_->openSequenceWindow(); }

Dialogs &SwitchWindow::dialogs() { return host_.dialogs(); }

void SwitchWindow::setCaption(const QString &text) { setWindowTitle(text); }

void SwitchWindow::endProgram()
{
    // Nothing of this window runs after the end was asked for.
    closing_ = true;
    stopPoll();
    host_.endProgram();
}

void SwitchWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    Load();
    if (!closing_)
        activateWindow();
}

void SwitchWindow::closeEvent(QCloseEvent *event)
{
    // Code unloads these windows through the host, which runs no close
    // handler: a close event is the user's.
    unit_.closeLink();
    stopPoll();
    event->accept();
    if (host_.state().RestartInProgress == 0)
        endProgram();
}

void SwitchWindow::SetAddressButton_Click()
{
    const auto address = SwitchRules::addressFromBox(AddressTextbox->text());
    if (!address) {
        host_.dialogs().message(kAddressRange);
        return;
    }
    int16_t written = 0;
    {
        EventPump::Wait run;
        written = unit_.setAddress(*address);
    }
    if (written > 0)
        host_.dialogs().message(kAddressChanged);
}
