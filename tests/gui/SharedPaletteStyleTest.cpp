// The program's style draws every control with the one palette it shares
// among controls of the same colours, yet each in its own state.
#include "platform/gui/SharedPalette.h"
#include "platform/gui/SharedPaletteStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// The control as the style beneath the program's draws it with the control's
// own palette, for comparison.
QImage drawnByTheBaseStyle(QWidget *w)
{
    const auto *shared = dynamic_cast<SharedPaletteStyle *>(QApplication::style());
    std::unique_ptr<QStyle> base(QStyleFactory::create(shared ? shared->baseStyle()->name() : QStringLiteral("Fusion")));
    w->setStyle(base.get());
    const QImage image = w->grab().toImage();
    w->setStyle(nullptr);
    return image;
}

// A disabled control drawn after an enabled one of the same colours is drawn
// as disabled (the palette they share keeps neither's state), and the enabled
// one drawn after it as enabled; for a push button and a check box.
TEST(SharedPaletteStyle, ControlsOfTheSameColoursAreEachDrawnInTheirOwnState)
{
    ASSERT_NE(dynamic_cast<SharedPaletteStyle *>(QApplication::style()), nullptr);
    const struct
    {
        const char *what;
        std::function<QWidget *(QWidget *)> make;
    } kinds[] = {
        {"push button", [](QWidget *p) { return new QPushButton(QStringLiteral("Switch A"), p); }},
        {"check box", [](QWidget *p) { return new QCheckBox(QStringLiteral("Switch A"), p); }},
    };
    int shade = 0;
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.what);
        QWidget window;
        // Colours of this test's own, so that no palette another test drew with is met.
        const QColor face(0x31, 0x62, 0x93 + shade++);
        SharedPalette::setBackground(&window, face.lighter());
        QWidget *enabled = k.make(&window);
        QWidget *disabled = k.make(&window);
        for (QWidget *w : {enabled, disabled}) {
            SharedPalette::setColour(w, QPalette::Button, face);
            w->resize(120, 30);
        }
        disabled->setEnabled(false);
        ASSERT_EQ(enabled->palette(), disabled->palette());

        enabled->grab(); // the enabled one first: its palette is the one shared
        const QImage drawnDisabled = disabled->grab().toImage();
        const QImage drawnEnabled = enabled->grab().toImage();
        const QImage wantDisabled = drawnByTheBaseStyle(disabled);
        const QImage wantEnabled = drawnByTheBaseStyle(enabled);
        ASSERT_NE(wantDisabled, wantEnabled) << "the two states must look different for this test to tell them apart";
        EXPECT_EQ(drawnDisabled, wantDisabled);
        EXPECT_EQ(drawnEnabled, wantEnabled);
    }
}
} // namespace
