/*
 * Lets a screen reader see the strip as a progress bar whose value it reads but cannot set, and
 * tells the reader when that value changes. The first strip constructed registers a factory with
 * QAccessible; from then on each ProgressStrip gets a StripAccessible, which reads the value back
 * from the widget, and setValue sends the change event.
 */
#include "platform/gui/ProgressStrip.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include <algorithm>

namespace {

// What a screen reader reads of the strip: a progress bar and its value,
// which the reader cannot set.
class StripAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit StripAccessible(ProgressStrip *strip) : QAccessibleWidget(strip, QAccessible::ProgressBar) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Handing back this object for the value interface is what lets a reader find the value
        // methods below.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        // A value of 42 reads as "42%".
        if (t == QAccessible::Value)
            return QString::number(strip()->value()) + QLatin1Char('%');
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return strip()->value(); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    ProgressStrip *strip() const { return static_cast<ProgressStrip *>(widget()); }
};

QAccessibleInterface *stripFactory(const QString &className, QObject *object)
{
    // Returning nullptr leaves every other class to the other factories and the default handling.
    if (className == QLatin1String("ProgressStrip") && object && object->isWidgetType())
        return new StripAccessible(static_cast<ProgressStrip *>(object));
    return nullptr;
}

} // namespace

ProgressStrip::ProgressStrip(QWidget *parent) : QFrame(parent)
{
    // The static is initialised once per process, so the factory is installed once however many
    // strips are made.
    static const bool installed = [] {
        QAccessible::installFactory(stripFactory);
        return true;
    }();
    (void)installed;
}

void ProgressStrip::setValue(int percent)
{
    // For example, 150 becomes 100 and -5 becomes 0; an unchanged value returns before any event
    // is sent.
    percent = std::clamp(percent, 0, 100);
    if (percent == value_)
        return;
    value_ = percent;
    QAccessibleValueChangeEvent event(this, value_);
    QAccessible::updateAccessibility(&event);
}
