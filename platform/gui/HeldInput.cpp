#include "platform/gui/HeldInput.h"

#include "platform/EventPump.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace {
class HeldButtonTimers : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A button's timers are its animated click (an accessibility press,
        // animateClick()) and its auto-repeat: both are the user's.
        return event->type() == QEvent::Timer && EventPump::holdsInput() && qobject_cast<QAbstractButton *>(watched);
    }
};
} // namespace

void HeldInput::install()
{
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    auto *filter = new HeldButtonTimers(qApp);
    qApp->installEventFilter(filter);
    installed = filter;
}
