#pragma once

#include "platform/gui/Twips.h"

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
