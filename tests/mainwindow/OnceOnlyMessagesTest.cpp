// The told-once filter of the main window's repeating handlers: it stands in
// front of the boxes the window hands it, and while it stands it is also the
// boxes set for the whole program, where the transports show theirs.
#include "mainwindow/OnceOnlyMessages.h"

#include <gtest/gtest.h>

namespace {

class RecordedBoxes : public Dialogs
{
public:
    Answer message(const QString &text, Buttons, Icon, const QString &) override
    {
        texts << text;
        return Answer::Ok;
    }
    void notify(const QString &text, Icon, const QString &) override { texts << text; }
    void beep() override { ++beeps; }
    QStringList texts;
    int beeps = 0;
};

class OnceOnlyMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override { Dialogs::set(&program); }
    void TearDown() override { Dialogs::set(nullptr); }
    RecordedBoxes program; // the boxes set before the filter
    RecordedBoxes window;  // the boxes the window hands the filter
    OnceOnlyMessages messages;
};

TEST_F(OnceOnlyMessagesTest, APlainMessageReachesTheWindowsBoxesOnceAndAQuestionEveryTime)
{
    const QString failure = QStringLiteral("SSH connection is failed !");
    const QString question = QStringLiteral("Run Demo Mode ?");
    {
        OnceOnlyMessages::Scope once(messages, window);
        Dialogs &transport = Dialogs::get(); // where a transport shows its box
        ASSERT_NE(&transport, &program);
        ASSERT_NE(&transport, &window);
        for (int i = 0; i < 2; ++i) {
            transport.message(failure);
            transport.notify(failure);
            transport.message(question, Dialogs::Buttons::YesNo, Dialogs::Icon::Question);
            transport.beep();
        }
    }
    EXPECT_EQ(window.texts, (QStringList{failure, question, question}));
    EXPECT_EQ(window.beeps, 2);
    EXPECT_TRUE(program.texts.isEmpty()) << "the window's boxes show what it filters, not the ones set before";
    EXPECT_EQ(&Dialogs::get(), &program) << "the boxes set before are back once the filter goes";
    EXPECT_EQ(messages.shown(), QStringList{failure});

    // Kept past the filter's end until it is re-armed.
    {
        OnceOnlyMessages::Scope once(messages, window);
        Dialogs::get().message(failure);
    }
    EXPECT_EQ(window.texts.count(failure), 1);
    messages.rearm();
    {
        OnceOnlyMessages::Scope once(messages, window);
        Dialogs::get().message(failure);
    }
    EXPECT_EQ(window.texts.count(failure), 2);
}

TEST_F(OnceOnlyMessagesTest, BoxesSetWhileTheFilterStandsStayInPlaceAtItsEnd)
{
    RecordedBoxes later;
    {
        OnceOnlyMessages::Scope once(messages, window);
        Dialogs::set(&later);
    }
    EXPECT_EQ(&Dialogs::get(), &later);
}

TEST_F(OnceOnlyMessagesTest, NestedFiltersEndInTurn)
{
    {
        OnceOnlyMessages::Scope outer(messages, window);
        Dialogs &outerFilter = Dialogs::get();
        {
            OnceOnlyMessages other;
            OnceOnlyMessages::Scope inner(other, outerFilter);
            EXPECT_NE(&Dialogs::get(), &outerFilter);
        }
        EXPECT_EQ(&Dialogs::get(), &outerFilter);
    }
    EXPECT_EQ(&Dialogs::get(), &program);
}

} // namespace
