#pragma once

#include "host/WindowHost.h"
#include "sequence/SequenceWindow.h"
#include "support/WindowTestHelpers.h"
#include "support/gui/PlatformInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// A sequence window opened by the keys, as a user does it: the focus on the
// opener's "Sequence Mode" button, Space; once the window shows, `typed` goes
// to whatever has the focus there, key by key as the window system sends it.
// What the step table then holds is read, once `filled` holds for it or
// after 3 s, before the window is closed.
struct SequenceByKeys
{
    bool opened = false;
    bool editorOpen = false;  // the cell editor showed with the focus when the window opened
    QStringList firstStep;    // row 1 of the step table, after the keys
    int rows = 0;             // the table's rows, the header's included

    static SequenceByKeys run(QWidget *opener, QWidget *sequenceButton, WindowKind kind, const QString &typed,
                              const std::function<bool(const StepTable &)> &filled)
    {
        SequenceByKeys seen;
        QApplication::setActiveWindow(opener);
        sequenceButton->setFocus(Qt::TabFocusReason);
        std::function<void()> look;
        int polls = 0;
        look = [&] {
            auto *w = qobject_cast<SequenceWindow *>(WindowHost::get().find(kind));
            if (!w || !w->isVisible() || QApplication::activeWindow() != w) {
                if (++polls < 500)
                    QTimer::singleShot(10, look);
                return;
            }
            seen.opened = true;
            PlatformInput::flush(50); // what the opening left queued
            auto *t3 = w->findChild<QLineEdit *>(QStringLiteral("Text3"));
            seen.editorOpen = t3 && t3->isVisible() && t3->hasFocus();
            for (const QChar c : typed)
                PlatformInput::key(w, c == u'\t' ? Qt::Key_Tab : Qt::Key(c.toUpper().unicode()));
            waitFor([&] { return filled(w->table()); }, 3000);
            seen.firstStep = w->table().row(1);
            seen.rows = w->table().rows();
            w->close();
        };
        QTimer::singleShot(10, look);
        PlatformInput::key(sequenceButton, Qt::Key_Space);
        waitFor([&] { return seen.opened && !WindowHost::get().find(kind); }, 10000);
        return seen;
    }

    // The window opened by Space on `sequenceButton` takes "3", Tab, "25" into
    // its first step: the editor was open at once, the cells hold what was
    // typed, and typing into the last step appended a row.
    static void expectFirstStepTyped(QWidget *opener, QWidget *sequenceButton, WindowKind kind)
    {
        const SequenceByKeys seen = run(opener, sequenceButton, kind, QStringLiteral("3\t25"), [](const StepTable &t) {
            return t.rows() == 3 && t.cell(1, 2) == QStringLiteral("25");
        });
        ASSERT_TRUE(seen.opened);
        EXPECT_TRUE(seen.editorOpen);
        ASSERT_GE(seen.firstStep.size(), 3);
        EXPECT_EQ(seen.firstStep[1], QStringLiteral("3"));
        EXPECT_EQ(seen.firstStep[2], QStringLiteral("25"));
        EXPECT_EQ(seen.rows, 3) << "typing into the last step appends a row";
    }
};
