// The damaged-firmware offer, asked the same way by the start window, the
// main window's load and a single-switch window's load: one question, and
// what each answer does by what the window does on No.
#include "host/DamagedFirmware.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/ETR_Switch2.h"
#include "devicelink/USB_Control.h"
#include "host/WindowHost.h"
#include "model/CommandLanguage.h"
#include "platform/Dialogs.h"
#include "platform/gui/FileChooser.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A host that records the windows asked for and the end of the program.
class RecordingHost : public WindowHost
{
public:
    // The host holds one AppState and returns it by reference each time, so the FirmwareRecovery
    // that offerRecovery changes is the same value the test reads back.
    AppState &state() override { return state_; }
    USB_Control &USB_Main() override { return made(usb_); }
    // This is the same object as USB_Main: both lead to usb_, which is built on the first call of
    // either one.
    USB_Control &USB_FW() override { return made(usb_); }
    // The link is built on first use with the dialogs and a callback that calls this host's
    // endProgram, so an end asked for from inside the link is counted in ends as well.
    ETR_Switch &ETR_Main() override { return made(etr_, dialogs(), [this] { endProgram(); }); }
    ETR_Switch2 &ETR_Poll() override { return made(poll_, dialogs(), [this] { endProgram(); }); }
    Dialogs &dialogs() override { return Dialogs::get(); }
    FileChooser &fileChooser() override { return FileChooser::get(); }
    // Records the kind and the show mode and returns nullptr, as if no window came up; the setup
    // callback is never called.
    QWidget *open(WindowKind kind, Show how, const std::function<void(QWidget *)> &) override
    {
        opened.push_back({kind, how});
        return nullptr;
    }
    void unload(QWidget *) override {}
    QWidget *find(WindowKind) const override { return nullptr; }
    void endProgram() override { ++ends; }

    // One record per call of open(), kept in call order.
    struct Opened
    {
        WindowKind kind;
        Show how;
    };
    std::vector<Opened> opened;
    // Counts calls of endProgram; the answer table expects 1 only for the single-switch window
    // answered No.
    int ends = 0;

private:
    // T is built from the forwarded arguments only while p is empty. Later calls return the first
    // object and drop their arguments, so ETR_Main keeps the dialogs and callback of its first
    // call.
    template <class T, class... Handed>
    static T &made(std::unique_ptr<T> &p, Handed &&...handed)
    {
        if (!p)
            p = std::make_unique<T>(std::forward<Handed>(handed)...);
        return *p;
    }
    AppState state_;
    std::unique_ptr<USB_Control> usb_;
    std::unique_ptr<ETR_Switch> etr_;
    std::unique_ptr<ETR_Switch2> poll_;
};

// The box text is compared exactly, so the two spaces before the dash and the trailing space are
// part of the expected question.
const QString kQuestion =
    QStringLiteral("Firmware of current unit appears to be damaged  - Do you want to Recover the firmware? ");

using DamagedFirmware::Declined;

struct AnswerRow
{
    const char *name;
    Declined declined;
    Dialogs::Answer answer;
    int16_t recoveryWhileAsked; // FirmwareRecovery as the box shows
    // FirmwareRecovery once offerRecovery has returned.
    int16_t recoveryAfter;
    bool firmwareWindow;        // the firmware window opened, modeless
    bool ended;                 // the program ended
};

// On Yes, every row ends with FirmwareRecovery at -1 and one modeless firmware window. The rows
// differ only on No: ChangesNothing and EndsProgram leave it at 0, and EndsProgram also ends the
// program. LeavesRecoverySet sets -1 before the box is up and keeps it.
const AnswerRow kAnswers[] = {
    {.name = "start window, Yes", .declined = Declined::ChangesNothing, .answer = Dialogs::Answer::Yes,
     .recoveryWhileAsked = 0, .recoveryAfter = -1, .firmwareWindow = true, .ended = false},
    {.name = "start window, No", .declined = Declined::ChangesNothing, .answer = Dialogs::Answer::No,
     .recoveryWhileAsked = 0, .recoveryAfter = 0, .firmwareWindow = false, .ended = false},
    {.name = "main window, Yes", .declined = Declined::LeavesRecoverySet, .answer = Dialogs::Answer::Yes,
     .recoveryWhileAsked = -1, .recoveryAfter = -1, .firmwareWindow = true, .ended = false},
    {.name = "main window, No", .declined = Declined::LeavesRecoverySet, .answer = Dialogs::Answer::No,
     .recoveryWhileAsked = -1, .recoveryAfter = -1, .firmwareWindow = false, .ended = false},
    {.name = "single-switch window, Yes", .declined = Declined::EndsProgram, .answer = Dialogs::Answer::Yes,
     .recoveryWhileAsked = 0, .recoveryAfter = -1, .firmwareWindow = true, .ended = false},
    {.name = "single-switch window, No", .declined = Declined::EndsProgram, .answer = Dialogs::Answer::No,
     .recoveryWhileAsked = 0, .recoveryAfter = 0, .firmwareWindow = false, .ended = true},
};

} // namespace

TEST(DamagedFirmwareTest, OneQuestionAndWhatEachAnswerDoes)
{
    for (const AnswerRow &row : kAnswers) {
        SCOPED_TRACE(row.name);
        // A fresh host and fresh scripted dialogs for each row, so no recorded window, end or box
        // carries over from the row before.
        RecordingHost host;
        ScriptedDialogs dialogs;
        dialogs.answer(row.answer);
        // 99 matches no row, so a box that is never shown fails the check of the value held while
        // asked.
        int16_t whileAsked = 99;
        // onBox runs while the box is up, so whileAsked holds FirmwareRecovery at the moment of
        // the question rather than after it.
        dialogs.onBox = [&] { whileAsked = host.state().FirmwareRecovery; };

        const bool yes = DamagedFirmware::offerRecovery(host, row.declined);

        // The return value depends only on the answer; the Declined mode does not change it.
        EXPECT_EQ(yes, row.answer == Dialogs::Answer::Yes);
        // One beep goes with the one question.
        EXPECT_EQ(dialogs.beeps, 1);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, kQuestion);
        EXPECT_EQ(dialogs.boxes[0].buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Question);
        EXPECT_EQ(dialogs.unscripted(), 0);
        EXPECT_EQ(whileAsked, row.recoveryWhileAsked);
        EXPECT_EQ(host.state().FirmwareRecovery, row.recoveryAfter);
        // In every mode a No opens no window.
        if (row.firmwareWindow) {
            ASSERT_EQ(host.opened.size(), 1u);
            EXPECT_EQ(host.opened[0].kind, WindowKind::FirmwareInfoForm);
            EXPECT_EQ(host.opened[0].how, WindowHost::Show::Modeless);
        } else {
            EXPECT_TRUE(host.opened.empty());
        }
        EXPECT_EQ(host.ends, row.ended ? 1 : 0);
    }
}

// When a window passes its own recover and end callbacks, they run in place of opening the
// firmware window and calling the host's endProgram.
TEST(DamagedFirmwareTest, AWindowsOwnRecoveryAndEndTakeThePlaceOfTheHosts)
{
    for (const Dialogs::Answer answer : {Dialogs::Answer::Yes, Dialogs::Answer::No}) {
        SCOPED_TRACE(answer == Dialogs::Answer::Yes ? "Yes" : "No");
        RecordingHost host;
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        int recovered = 0;
        int ended = 0;
        int16_t recoveryWhenRecovering = 0;
        // EndsProgram is the mode in which a No ends the program, so the end callback has a case
        // to replace.
        DamagedFirmware::offerRecovery(
            host, Declined::EndsProgram,
            [&] {
                ++recovered;
                // Read inside the callback, so it shows the state at the moment the recovery
                // starts.
                recoveryWhenRecovering = host.state().FirmwareRecovery;
            },
            [&] { ++ended; });
        const bool yes = answer == Dialogs::Answer::Yes;
        EXPECT_EQ(recovered, yes ? 1 : 0);
        EXPECT_EQ(ended, yes ? 0 : 1);
        if (yes) {
            EXPECT_EQ(recoveryWhenRecovering, -1) << "the recovery starts with FirmwareRecovery set";
        }
        // The host records neither a window nor an end: the callbacks took both roles.
        EXPECT_TRUE(host.opened.empty());
        EXPECT_EQ(host.ends, 0);
    }
}

TEST(DamagedFirmwareTest, TheDamagedUnitsSerialNumber)
{
    EXPECT_EQ(QString(CommandLanguage::kDamagedFirmwareSerial), QStringLiteral("FN"));
}
