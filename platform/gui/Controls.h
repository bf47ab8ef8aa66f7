#pragma once

#include "platform/gui/Twips.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QString>

// Names a control (tests find it by that name) and places it, in twips.
template <class W>
W *placed(W *w, const char *name, int x, int y, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(tw(x), tw(y), tw(width), tw(height));
    return w;
}

// A label that shows its text as it stands, never as markup.
inline QLabel *plainLabel(QWidget *parent, const char *name, const QString &text, int x, int y, int width, int height)
{
    auto *l = placed(new QLabel(text, parent), name, x, y, width, height);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// What a screen reader says a control is. A box, list or table has no text of
// its own to be named by: a reader that reaches it hears its caption, the label
// placed beside or above it, or else nothing (or the title of the group around
// it, the same for every box in the group). A mnemonic's "&" and the caption's
// closing colon are not said.
inline QString readerName(const QString &caption)
{
    QString name = caption;
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

// Ties a caption label to the control it names: the label is the control's
// buddy, and the control is named by the label's text (lists and tables read
// no buddy, so the name is set as well).
template <class W>
W *captioned(W *control, QLabel *caption)
{
    caption->setBuddy(control);
    control->setAccessibleName(readerName(caption->text()));
    return control;
}

// A control whose caption is no label of its own: a part of a caption several
// boxes share, or a caption drawn by its group.
template <class W>
W *captioned(W *control, const QString &caption)
{
    control->setAccessibleName(readerName(caption));
    return control;
}

// A button that shows a picture and no text: its tool tip says what it does,
// and a reader names it by that.
template <class W>
W *pictureButton(W *button, const QString &toolTip)
{
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    return button;
}

// A frame that holds the controls of one thing (a switch's panel) is heard
// by a screen reader as a group of that name, so that its controls are heard
// with it; a plain frame is told to a reader as a window's frame, unnamed.
// Called before anything asks what a reader is told of the frame.
inline QAccessibleInterface *readerGroupInterface(const QString &, QObject *object)
{
    if (object && object->isWidgetType() && object->property("readerGroup").toBool())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
    return nullptr;
}
inline void readerGroup(QWidget *frame, const QString &name)
{
    static const bool installed = [] {
        QAccessible::installFactory(readerGroupInterface);
        return true;
    }();
    (void)installed;
    frame->setProperty("readerGroup", true);
    frame->setAccessibleName(name);
}

// Tab and Shift+Tab enter a group of options at its checked option (at its
// first while none is checked), so a Space there changes nothing; the arrow
// keys move among the options as ever. (Qt enters a group at the option that
// had the focus last, or at the first one before any had it.)
inline void tabEntersAtChecked(QButtonGroup *group)
{
    auto entry = [group] {
        const QList<QAbstractButton *> options = group->buttons();
        QAbstractButton *at = group->checkedButton() ? group->checkedButton() : options.value(0);
        for (QAbstractButton *b : options)
            b->setFocusPolicy(b == at ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus)
                                      : Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus));
    };
    QObject::connect(group, &QButtonGroup::buttonToggled, group, [entry](QAbstractButton *, bool) { entry(); });
    // Qt gives the option that takes the focus the way in: once the focus has
    // left the group the way in is the checked one again.
    QObject::connect(qApp, &QApplication::focusChanged, group, [group, entry](QWidget *, QWidget *now) {
        if (!group->buttons().contains(qobject_cast<QAbstractButton *>(now)))
            entry();
    });
    entry();
}
