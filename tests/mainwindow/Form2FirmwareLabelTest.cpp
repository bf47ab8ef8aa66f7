// "(fw)" opens the firmware window by a click on it, and only by a click: a
// press on it let go elsewhere opens nothing, as a button's does.
#include "Form2TestSupport.h"
#include "support/gui/KeyboardSweep.h"
#include "support/gui/PlatformInput.h"
#include "support/gui/WindowOpenings.h"

#include <QApplication>

namespace {

class Form2FirmwareLabelTest : public Form2Test
{
protected:
    void SetUp() override
    {
        chainOf({QStringLiteral("USB-4SP2T-517H"), QStringLiteral("USB-1SP8T-45")});
        usbMode();
        ASSERT_TRUE(open());
        form->show();
        ASSERT_TRUE(KeyboardSweep::activate(form));
        openings.setFactory(WindowKind::FirmwareInfoForm, [] { return new QWidget; });
    }
    int requests(WindowKind k) const
    {
        int n = 0;
        for (const WindowOpenings::Opening &o : openings.all())
            n += o.kind == k ? 1 : 0;
        return n;
    }
    WindowOpenings openings;
};

TEST_F(Form2FirmwareLabelTest, ReleaseAwayFromTheLabelOpensNothingAndAClickOpensTheWindow)
{
    QWidget *fw = child(form, "LabelFW");
    // Pressed on "(fw)", moved away with the button down, let go over the module list.
    PlatformInput::drag(fw, list());
    PlatformInput::flush();
    EXPECT_EQ(requests(WindowKind::FirmwareInfoForm), 0);
    EXPECT_TRUE(form->isEnabled());

    PlatformInput::click(fw);
    PlatformInput::flush();
    EXPECT_EQ(requests(WindowKind::FirmwareInfoForm), 1);
    EXPECT_FALSE(form->isEnabled());
}

} // namespace
