#pragma once

#include "support/QtPrinting.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

// Runs the event loop until `done` holds or `ms` have passed (real time).
template <class Pred>
bool waitFor(Pred done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Lets pending events run for `ms`.
inline void settle(int ms = 50)
{
    waitFor([] { return false; }, ms);
}

// The control of that name (objectName) inside `parent`; a failure when there is none.
template <class T = QWidget>
T *child(QObject *parent, const QString &name)
{
    T *w = parent ? parent->findChild<T *>(name) : nullptr;
    EXPECT_NE(w, nullptr) << "no control " << name.toStdString();
    return w;
}

template <class T = QWidget>
T *child(QObject *parent, const char *name)
{
    return child<T>(parent, QString::fromLatin1(name));
}

inline void click(QObject *parent, const QString &name)
{
    if (auto *b = child<QAbstractButton>(parent, name))
        b->click();
}

inline void click(QObject *parent, const char *name) { click(parent, QString::fromLatin1(name)); }
