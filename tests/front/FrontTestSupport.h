#pragma once

#include "app/App.h"
#include "platform/NetEnvironmentTable.h"
#include "sim/FakeHidBackend.h"
#include "host/WindowHost.h"
#include "startup/StartForm.h"
#include "support/ExitRecorder.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/file.h>
#include <unistd.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// Runs the event loop until `done` holds or `ms` have passed.
template <class Pred>
bool waitFor(Pred done, int ms = 3000)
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

template <class T = QWidget>
T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << "no control " << name;
    return w;
}

inline void click(QObject *parent, const char *name)
{
    if (auto *b = child<QAbstractButton>(parent, name))
        b->click();
}

// The search uses the fixed ports 4950 and 4951; test programs running side
// by side take turns through this lock.
class SearchPortsLock
{
public:
    SearchPortsLock()
    {
        const QByteArray path = QDir(QCoreApplication::applicationDirPath()).filePath("search-ports.lock").toLocal8Bit();
        fd_ = ::open(path.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~SearchPortsLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SearchPortsLock(const SearchPortsLock &) = delete;
    SearchPortsLock &operator=(const SearchPortsLock &) = delete;

private:
    int fd_ = -1;
};

// A fresh run: program state cleared, scripted boxes, the end of the program
// recorded, a simulated USB bus (empty unless a test plugs units in; no test
// reaches a real device), the loopback as the only network.
class FrontTest : public ::testing::Test
{
protected:
    FrontTest()
        : net_(QStringLiteral("127.0.0.1"), {{{127, 0, 0, 1}, {255, 0, 0, 0}}})
    {
        App::instance().reset();
        NetEnvironment::set(&net_);
    }
    ~FrontTest() override
    {
        App::instance().reset();
        NetEnvironment::set(nullptr);
    }

    StartForm *showStartForm()
    {
        App::instance().showWindow(WindowKind::StartForm);
        return App::instance().startForm();
    }
    static AppState &state() { return App::state(); }
    static const std::vector<App::WindowRequest> &requests() { return App::instance().windowRequests(); }

    // The windows and the shared USB objects are gone (destructor above)
    // before the bus they use.
    FakeHidBackend hid;
    ScriptedDialogs dialogs;
    ExitRecorder exits;
    NetEnvironmentTable net_;
};
