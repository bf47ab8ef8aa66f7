#pragma once

#include "support/QtPrinting.h"
#include "app/App.h"
#include "devicelink/HidProtocol.h"
#include "model/LinkModes.h"
#include "devicelink/USB_Control.h"
#include "host/MainWindowView.h"
#include "host/WindowHost.h"
#include "platform/EventPump.h"
#include "sequence/BrowseForm.h"
#include "sequence/SequenceFile.h"
#include "sequence/SequenceForm1.h"
#include "sequence/SequenceForm2.h"
#include "sim/FakeHidBackend.h"
#include "sim/SimUnit.h"
#include "support/ExitRecorder.h"
#include "support/FakeTime.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTestHelpers.h"
#include "support/gui/PlatformInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>


// Lists compared as one text each, so that a failure prints them readably.
inline std::string lines(const std::vector<QString> &v)
{
    QStringList l(v.begin(), v.end());
    return l.join(u'\n').toStdString();
}
inline std::string lines(const QStringList &l) { return l.join(u'\n').toStdString(); }

inline const QString kMicro = QStringLiteral("\u00B5s");

// The main control window as far as the chain sequence window reads it: the
// selected module's model name, the master's serial number, the chain
// address and the module's serial number.
class Form2StandIn : public QWidget, public MainWindowView
{
public:
    Form2StandIn()
    {
        for (const char *n : {"LabelSM", "Label1_4", "Label29", "LabelSN"}) {
            auto *l = new QLabel(this);
            l->setObjectName(QString::fromLatin1(n));
        }
    }
    void set(const char *name, const QString &text) { label(name)->setText(text); }

    QString masterModelName() const override { return QString(); }
    QString masterSerialNumber() const override { return label("Label1_4")->text(); }
    QString selectedModelName() const override { return label("LabelSM")->text(); }
    QString selectedSerialNumber() const override { return label("LabelSN")->text(); }
    QString selectedAddressText() const override { return label("Label29")->text(); }
    bool pauseHeartbeat() override { return false; }
    void resumeHeartbeat() override {}
    USB_Control &usb() override { return usb_; }

private:
    QLabel *label(const char *name) const { return findChild<QLabel *>(QString::fromLatin1(name)); }
    USB_Control usb_; // no one connects it
};

// A fresh program state, fake time, scripted boxes, a simulated HID bus with
// one unit (a master and two slaves behind it), and a Form2 stand-in that
// the host knows as the main control window.
class SequenceWindowTest : public ::testing::Test
{
protected:
    FakeTime time;
    FakeHidBackend hid;
    SimUnit unit;
    ScriptedDialogs dialogs;
    ExitRecorder exits;
    QPointer<Form2StandIn> form2;
    QString cwd_ = QDir::currentPath();

    SequenceWindowTest()
    {
        App::instance().reset();
        unit.master().modelName = QStringLiteral("USB-1SP8T-71H");
        unit.master().serialNumber = QStringLiteral("11401250001");
        unit.addSlaves(2);
        unit.slavesAssigned = true;
        hid.plug(unit);
        state().TransportMode = TransportModes::Usb;
    }
    ~SequenceWindowTest() override
    {
        EventPump::setHook(nullptr);
        App::instance().reset();
        QDir::setCurrent(cwd_);
        delete form2.data();
    }

    static AppState &state() { return WindowHost::get().state(); }

    // Registers the stand-in as the loaded main control window.
    Form2StandIn *showForm2(const QString &model, const QString &address, const QString &moduleSN = QStringLiteral("11401251001"))
    {
        App::instance().setWindowFactory(WindowKind::Form2, [] { return new Form2StandIn; });
        form2 = static_cast<Form2StandIn *>(WindowHost::get().open(WindowKind::Form2));
        form2->set("LabelSM", model);
        form2->set("Label1_4", QStringLiteral("11401250001"));
        form2->set("Label29", address);
        form2->set("LabelSN", moduleSN);
        return form2;
    }

    template <class W>
    std::unique_ptr<W> openWindow()
    {
        auto w = std::make_unique<W>(WindowHost::get());
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // Waits until the window system shows `w`, so that input sent the way it
    // sends it (PlatformInput) reaches the window.
    static bool exposed(QWidget *w)
    {
        return waitFor([w] { return w->windowHandle() && w->windowHandle()->isExposed(); });
    }

    std::vector<QString> textsFrom(const char *prefix) const
    {
        std::vector<QString> out;
        for (const QString &t : unit.texts(SimTransport::Hid))
            if (t.startsWith(QLatin1String(prefix)))
                out.push_back(t);
        return out;
    }

    // The HID output reports of the sequence store opcode: (item, first value byte).
    std::vector<std::pair<int, int>> sequenceStores() const
    {
        auto l = unit.lock();
        std::vector<std::pair<int, int>> out;
        for (const auto &r : unit.log)
            if (r.transport == SimTransport::Hid && r.bytes.size() > 3 && uint8_t(r.bytes[1]) == HidProtocol::SequenceStore)
                out.emplace_back(uint8_t(r.bytes[2]), uint8_t(r.bytes[3]));
        return out;
    }

    static void click(QWidget *w, const char *name)
    {
        auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    template <class T = QWidget>
    static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static bool ticked(QWidget *w, const char *name) { return child<QCheckBox>(w, name)->checkState() == Qt::Checked; }
    static void tick(QWidget *w, const char *name, bool on)
    {
        child<QCheckBox>(w, name)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    static QString cell(QWidget *w, int row, int col)
    {
        auto *s = qobject_cast<SequenceWindow *>(w);
        return s->table().cell(row, col);
    }
    static QStringList rowOf(QWidget *w, int row) { return qobject_cast<SequenceWindow *>(w)->table().row(row); }
    static int rows(QWidget *w) { return qobject_cast<SequenceWindow *>(w)->table().rows(); }

    // Types into the cell at (row, col) through the editor.
    static void type(SequenceWindow *w, int row, int col, const QString &text)
    {
        w->editor().setCurrent(row, col);
        w->editor().open();
        auto *t3 = child<QLineEdit>(w, "Text3");
        if (col == w->table().layout().unitsColumn) {
            auto *c1 = child<QComboBox>(w, "Combo1");
            c1->setEditText(text);
            key(c1->lineEdit(), Qt::Key_Tab);
            return;
        }
        // Typed key by key, so that typing into the last row appends a row.
        for (QChar ch : text)
            key(t3, ch.isLetterOrNumber() ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown), Qt::NoModifier, QString(ch));
    }
    static void fill(SequenceWindow *w, const std::vector<QStringList> &steps)
    {
        int r = 1;
        for (const QStringList &s : steps) {
            for (int c = 0; c < s.size(); ++c)
                type(w, r, c + 1, s[c]);
            ++r;
        }
    }

    static void key(QWidget *target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(target, &release);
    }

    // Clicks the grid's viewport at a cell; x in twips from the grid's left edge.
    static void clickGrid(SequenceWindow *w, int row, int col, int xTwips = -1)
    {
        auto *g = child<QTableWidget>(w, "Grid2");
        QRect r = g->visualRect(g->model()->index(row - 1, col));
        QPoint p = r.center();
        if (xTwips >= 0)
            p.setX(g->viewport()->mapFrom(g, QPoint(xTwips / 15, 0)).x());
        QMouseEvent press(QEvent::MouseButtonPress, p, g->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &press);
    }
    static void doubleClickGrid(SequenceWindow *w, int row)
    {
        auto *g = child<QTableWidget>(w, "Grid2");
        const QPoint p = g->visualRect(g->model()->index(row - 1, 0)).center();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, p, g->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &dbl);
    }

    // Answers the next file picker with `path` (folder and name) and O.K.
    static void pickFile(const QString &folder, const QString &name)
    {
        QTimer::singleShot(0, [folder, name] {
            auto *b = qobject_cast<BrowseForm *>(WindowHost::get().find(WindowKind::BrowseForm));
            ASSERT_NE(b, nullptr);
            b->setFolder(folder);
            b->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(name);
            b->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            // A refused name leaves the picker open: cancel it so the test goes on.
            if (b->isVisible())
                b->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        });
    }
};
