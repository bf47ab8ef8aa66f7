/*
 * Tests the sequence operations of USB_Control against the simulated unit: request layouts,
 * decoding of answers, range checks made before sending, the write and answer time limits, and the
 * handling of late or stray reports. Setters send opcode 204 and getters send 205, each followed
 * by a sub-code and the value bytes. The first test depends on the table order, because each
 * getter reads back what an earlier setter stored in the simulated unit.
 */
#include "UsbFixture.h"

#include <functional>

// Stores and reads back one sequence, operation by operation, in the order
// the table gives; each writes one report of the expected layout.
TEST_F(UsbTest, SequenceRequestLayoutsAndAnswers)
{
    // Rows hold a name, the call, the expected report bytes and the expected result. Dwell goes
    // high byte first: 300 = 1*256 + 44 gives bytes 1, 44, and 65535 gives 255, 255. The three
    // step readers all send {205, 1, step} and each takes a different field from the answer. The
    // cycles-0 pair checks the low end of the range, and SetSequence_OFF comes last so that the
    // state check below sees the sequence stopped.
    const std::vector<OpCase> cases = {
        {"SetSequence_Step", [](USB_Control &u) { return u.SetSequence_Step(0, 3, 300, 1); }, {204, 1, 0, 3, 1, 44, 1}, 1},
        {"SetSequence_Step last", [](USB_Control &u) { return u.SetSequence_Step(255, 255, 65535, 2); }, {204, 1, 255, 255, 255, 255, 2}, 1},
        {"SetSequence_NoOfSteps", [](USB_Control &u) { return u.SetSequence_NoOfSteps(5); }, {204, 0, 5}, 1},
        {"SetSequence_Direction", [](USB_Control &u) { return u.SetSequence_Direction(2); }, {204, 2, 2}, 1},
        {"SetSequence_ContinuousMode", [](USB_Control &u) { return u.SetSequence_ContinuousMode(1); }, {204, 3, 1}, 1},
        {"SetSequence_NoOfCycles", [](USB_Control &u) { return u.SetSequence_NoOfCycles(65535); }, {204, 4, 255, 255}, 1},
        {"SetSequence_ON", [](USB_Control &u) { return u.SetSequence_ON(); }, {204, 5, 1}, 1},
        {"GetSequence_NoOfSteps", [](USB_Control &u) { return u.GetSequence_NoOfSteps(); }, {205, 0}, 5},
        {"GetSequence_Direction", [](USB_Control &u) { return u.GetSequence_Direction(); }, {205, 2}, 2},
        {"GetSequence_ContinuousMode", [](USB_Control &u) { return u.GetSequence_ContinuousMode(); }, {205, 3}, 1},
        {"GetSequence_NoOfCycles", [](USB_Control &u) { return u.GetSequence_NoOfCycles(); }, {205, 4}, 65535},
        {"GetSequence_SwitchTo", [](USB_Control &u) { return u.GetSequence_SwitchTo(0); }, {205, 1, 0}, 3},
        {"GetSequence_Dwell", [](USB_Control &u) { return u.GetSequence_Dwell(0); }, {205, 1, 0}, 300},
        {"GetSequence_DwellUnits", [](USB_Control &u) { return u.GetSequence_DwellUnits(0); }, {205, 1, 0}, 1},
        {"GetSequence_Dwell last", [](USB_Control &u) { return u.GetSequence_Dwell(255); }, {205, 1, 255}, 65535},
        {"SetSequence_NoOfCycles(0)", [](USB_Control &u) { return u.SetSequence_NoOfCycles(0); }, {204, 4, 0, 0}, 1},
        {"GetSequence_NoOfCycles(0)", [](USB_Control &u) { return u.GetSequence_NoOfCycles(); }, {205, 4}, 0},
        {"SetSequence_OFF", [](USB_Control &u) { return u.SetSequence_OFF(); }, {204, 5, 0}, 1},
    };
    connect();
    expectOneReportEach(cases);
    // Step 0 still holds what the first row stored; the "last" row wrote step 255, not step 0.
    const SimSequence &s = unit().sequence;
    EXPECT_EQ(s.steps.at(0).switchTo, 3);
    EXPECT_EQ(s.steps.at(0).dwell, 300);
    EXPECT_EQ(s.steps.at(0).units, 1);
    EXPECT_FALSE(s.running);
}

// Step 4 is preset with switchTo 2, dwell 300 and units 2. Each reader must return only its own
// field of the shared answer.
TEST_F(UsbTest, StepReadersTakeTheirOwnBytesOfOneAnswer)
{
    unit().sequence.steps[4] = {2, 256 + 44, 2}; // dwell bytes 1, 44
    connect();
    EXPECT_EQ(usb.GetSequence_SwitchTo(4), 2);
    EXPECT_EQ(usb.GetSequence_Dwell(4), 300);
    EXPECT_EQ(usb.GetSequence_DwellUnits(4), 2);
}

// A value that does not fit its field is refused before anything is sent;
// the 32-bit values are never cut to their low 16 bits.
TEST_F(UsbTest, SequenceValuesOutOfRangeSendNothing)
{
    connect();
    // Each call is out of range in exactly one field: 8-bit fields allow 0..255 and 16-bit fields
    // allow 0..65535. If 65536+300 were cut to its low 16 bits it would become 300, which the
    // cycle and dwell checks below would then catch.
    const std::pair<const char *, std::function<int64_t()>> refused[] = {
        {"NoOfCycles 65536+300", [&] { return usb.SetSequence_NoOfCycles(65536 + 300); }},
        {"NoOfCycles -1", [&] { return usb.SetSequence_NoOfCycles(-1); }},
        {"Dwell 65536+300", [&] { return usb.SetSequence_Step(0, 1, 65536 + 300, 1); }},
        {"Dwell -1", [&] { return usb.SetSequence_Step(0, 1, -1, 1); }},
        {"StepNo 256", [&] { return usb.SetSequence_Step(256, 1, 10, 1); }},
        {"SwitchTo -1", [&] { return usb.SetSequence_Step(0, -1, 10, 1); }},
        {"DwellUnits 256", [&] { return usb.SetSequence_Step(0, 1, 10, 256); }},
        {"Direction -1", [&] { return usb.SetSequence_Direction(-1); }},
        {"Direction 256", [&] { return usb.SetSequence_Direction(256); }},
        {"ContinuousMode -1", [&] { return usb.SetSequence_ContinuousMode(-1); }},
        {"NoOfSteps 256", [&] { return usb.SetSequence_NoOfSteps(256); }},
        {"GetSequence_SwitchTo 256", [&] { return usb.GetSequence_SwitchTo(256); }},
        {"GetSequence_Dwell -1", [&] { return usb.GetSequence_Dwell(-1); }},
        {"GetSequence_DwellUnits 256", [&] { return usb.GetSequence_DwellUnits(256); }},
    };
    // The count is taken after connect() so that only the refused calls are measured.
    const int writes = dev->writes;
    for (const auto &[name, call] : refused)
        EXPECT_EQ(call(), 0) << name;
    EXPECT_EQ(dev->writes, writes);
    // The unit's stored cycles and steps stay at their initial values, so nothing reached it by
    // any other path.
    EXPECT_EQ(unit().sequence.cycles, 0);
    EXPECT_TRUE(unit().sequence.steps.empty());
}

TEST_F(UsbTest, SequenceOperationsFailWithoutAnAnswer)
{
    // Not connected: nothing is sent.
    EXPECT_EQ(usb.SetSequence_ON(), 0);
    EXPECT_EQ(usb.GetSequence_NoOfCycles(), 0);
    EXPECT_EQ(dev->writes, 0);

    connect();
    // A non-zero step count lets the successful read below be told apart from the failure value 0.
    unit().sequence.noOfSteps = 4;
    // A write that does not complete within 3000 ms fails the operation; nothing is read.
    dev->knobs.writeStallMs = 3000;
    EXPECT_EQ(usb.SetSequence_ON(), 0);
    // A failed write is never followed by a read.
    EXPECT_EQ(dev->readsAfterWrite, 0);
    EXPECT_EQ(usb.GetSequence_NoOfSteps(), 0);
    EXPECT_EQ(dev->readsAfterWrite, 0);
    // 2999 ms lies just inside the limit, so the same read now succeeds and returns 4.
    dev->knobs.writeStallMs = 2999;
    EXPECT_EQ(usb.GetSequence_NoOfSteps(), 4);

    dev->knobs.writeStallMs = 0;
    unit().knobs.silent = true;
    const int64_t t0 = time.nowMs();
    EXPECT_EQ(usb.SetSequence_OFF(), 0);
    EXPECT_EQ(usb.GetSequence_NoOfSteps(), 0);
    // Two unanswered operations take 6000 ms in total, which means each waits 3000 ms for an
    // answer before failing.
    EXPECT_EQ(time.nowMs() - t0, 6000);
}

// Every step read shares opcode 205: a late answer to one read must not be
// taken by the next, or every value after it would shift by one step.
TEST_F(UsbTest, LateSequenceAnswerDoesNotShiftTheNextReads)
{
    // Step i gets switchTo i+1 and dwell 100*(i+1), so step 0 answers 1, step 1 answers 2, and
    // step 2 answers 3 with dwell 300.
    for (int i = 0; i < 3; ++i)
        unit().sequence.steps[i] = {i + 1, 100 * (i + 1), 1};
    connect();
    unit().knobs.lateAnswer = true;
    EXPECT_EQ(usb.GetSequence_SwitchTo(0), 0);
    unit().knobs.lateAnswer = false;
    // After this advance, step 0's late answer (switchTo 1) is waiting. If the next read took it,
    // it would return 1 instead of 2.
    time.advance(FakeHidBackend::kLateAnswerMs);
    EXPECT_EQ(usb.GetSequence_SwitchTo(1), 2);
    EXPECT_EQ(usb.GetSequence_SwitchTo(2), 3);
    EXPECT_EQ(usb.GetSequence_Dwell(2), 300);
}

TEST_F(UsbTest, StrayReportsBeforeTheSequenceAnswerAreDropped)
{
    // The stray report must be skipped both for a read (1234 still comes back) and for the write
    // that follows.
    unit().sequence.cycles = 1234;
    connect();
    unit().knobs.strayReportBeforeAnswer = true;
    EXPECT_EQ(usb.GetSequence_NoOfCycles(), 1234);
    EXPECT_EQ(usb.SetSequence_NoOfSteps(3), 1);
    EXPECT_EQ(unit().sequence.noOfSteps, 3);
}
