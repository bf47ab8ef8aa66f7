#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include "support/WindowTestHelpers.h"

#include <gtest/gtest.h>

#include <set>

// What a keyboard user and a screen reader meet in a window: the controls the
// Tab key reaches from the first one, and those of them (with every button
// and list shown, focusable or not) that a reader would meet without a name.
class KeyboardSweep
{
public:
    static constexpr int kSteps = 200;

    // Walks the window's Tab order from its first control by the keys, as a
    // user does: Tab (or Shift+Tab when `forward` is false); where the focus
    // comes back to a control it has been at, the walk goes on with Ctrl+Tab
    // (Ctrl+Shift+Tab), the keys that leave a control that keeps Tab for
    // itself. The window must be the active one, so that it sees its focus change.
    static std::set<QWidget *> walk(QWidget *window, bool forward, int steps = kSteps)
    {
        std::set<QWidget *> reached;
        QWidget *first = firstControl(window);
        if (!first)
            return reached;
        first->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        add(reached, window);
        for (int i = 0; i < steps; ++i) {
            press(window, forward, Qt::NoModifier);
            if (!add(reached, window))
                press(window, forward, Qt::ControlModifier);
            add(reached, window);
        }
        return reached;
    }

    // The controls of `reached`, and every control shown in the window that
    // a reader meets (a button, a list, a box that takes Tab, disabled or
    // not), that a reader names by nothing, as "objectName (class)".
    static QStringList unnamed(QWidget *window, const std::set<QWidget *> &reached)
    {
        std::set<QWidget *> controls = reached;
        for (QWidget *w : window->findChildren<QWidget *>())
            // (A table's header is read as part of its table.)
            if (w->isVisibleTo(window) && !w->focusProxy() && !qobject_cast<QHeaderView *>(w) &&
                (qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractItemView *>(w) ||
                 (w->focusPolicy() & Qt::TabFocus)))
                controls.insert(w);
        QStringList out;
        for (QWidget *w : controls)
            if (heardAs(w).trimmed().isEmpty())
                out << describe(w);
        out.sort();
        return out;
    }

    // What a reader says a control is: its name, or for a drop-down list
    // (whose name on this platform is its current text) the caption label
    // tied to it, which the reader reads through the label relation.
    static QString heardAs(QWidget *w)
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        if (!a)
            return QString();
        if (qobject_cast<QComboBox *>(w))
            for (const auto &[label, relation] : a->relations(QAccessible::Label))
                if (label && qobject_cast<QLabel *>(label->object()))
                    return label->text(QAccessible::Name);
        return a->text(QAccessible::Name);
    }

    // A screen reader's press of a control, by its accessible press action;
    // false when the reader is offered no press there.
    static bool readerPress(QWidget *w)
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QAccessibleActionInterface *act = a ? a->actionInterface() : nullptr;
        if (!act || !act->actionNames().contains(QAccessibleActionInterface::pressAction()))
            return false;
        act->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }

    // Makes `window` the active one and waits until the window system shows
    // it, so that a walk sees its focus change; false when it is not shown in time.
    static bool activate(QWidget *window)
    {
        QApplication::setActiveWindow(window);
        return waitFor([window] { return window->windowHandle() && window->windowHandle()->isExposed(); });
    }

    // Walks the window by Tab and by Shift+Tab: each way, every control of
    // `mustReach` (by name) is reached, and no control a reader meets is unnamed.
    static void expectSweep(QWidget *window, const QStringList &mustReach)
    {
        for (bool forward : {true, false}) {
            SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
            const std::set<QWidget *> reached = walk(window, forward);
            const QStringList reachedNames = names(reached);
            for (const QString &n : mustReach)
                EXPECT_TRUE(reachedNames.contains(n)) << n.toStdString() << " not reached; reached: "
                                                      << reachedNames.join(u' ').toStdString();
            EXPECT_EQ(unnamed(window, reached), QStringList());
        }
    }

    static QStringList names(const std::set<QWidget *> &widgets)
    {
        QStringList out;
        for (QWidget *w : widgets)
            out << w->objectName();
        out.sort();
        return out;
    }

    static QString describe(const QWidget *w)
    {
        return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
    }

private:
    static bool takesTab(QWidget *w, QWidget *window)
    {
        return w != window && window->isAncestorOf(w) && w->isVisibleTo(window) && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    }

    static QWidget *firstControl(QWidget *window)
    {
        QWidget *w = window;
        for (int i = 0; i < 10000; ++i) {
            w = w->nextInFocusChain();
            if (w == window)
                return nullptr;
            if (takesTab(w, window))
                return w;
        }
        return nullptr;
    }

    static void press(QWidget *window, bool forward, Qt::KeyboardModifiers mods)
    {
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        const int key = forward ? Qt::Key_Tab : Qt::Key_Backtab;
        if (!forward)
            mods |= Qt::ShiftModifier;
        QKeyEvent down(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &down);
        // The release goes where the focus went, as the window system sends it.
        QWidget *now = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent up(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(now, &up);
        QApplication::processEvents();
    }

    // The control that has the focus now; false when it had been reached before.
    static bool add(std::set<QWidget *> &reached, QWidget *window)
    {
        QWidget *f = window->focusWidget();
        if (!f || f == window)
            return false;
        return reached.insert(f).second;
    }
};
