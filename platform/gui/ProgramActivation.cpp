#include "platform/gui/ProgramActivation.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

namespace {
// The window of the program that is active and the one active before it,
// across moments in which none was (another application active). A message box is remembered
// as one even after it is gone.
class Tracker : public QObject
{
public:
    struct Seen
    {
        QPointer<QWidget> window;
        bool messageBox = false;
        bool any = false;
    };

    static Tracker &get()
    {
        static Tracker *t = [] {
            auto *tr = new Tracker;
            qApp->installEventFilter(tr);
            return tr;
        }();
        return *t;
    }

    // For the activation event being delivered now: whether it made another
    // window the active one, and the window that was active before.
    bool changed() const { return changed_; }
    const Seen &before() const { return previous_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::WindowActivate && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow()) {
                changed_ = !current_.any || w != current_.window;
                if (changed_) {
                    previous_ = current_;
                    current_ = {w, qobject_cast<QMessageBox *>(w) != nullptr, true};
                }
            }
        }
        return false;
    }

private:
    Seen current_;
    Seen previous_;
    bool changed_ = false;
};
} // namespace

ProgramActivation::ProgramActivation(QWidget *window) : QObject(window), window_(window)
{
    Tracker::get();
    window->installEventFilter(this);
}

bool ProgramActivation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::WindowActivate) {
        // The application filter has already seen this event: `before` is
        // the window that was active until now.
        // The first time always counts: a box shown by the window's load
        // comes before the window was ever active.
        const Tracker &t = Tracker::get();
        const bool first = !everActive_;
        everActive_ = true;
        if (first || (t.changed() && !t.before().messageBox))
            emit activated();
    }
    return false;
}
