#include "maintenance/FWForm.h"

#include "platform/Numbers.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ProgressStrip.h"
#include "platform/gui/Twips.h"
#include "platform/gui/WindowPlacement.h"
#include "platform/gui/SharedPalette.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

#include <algorithm>

FWForm::FWForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FWForm"));
    setWindowTitle(QStringLiteral("Zentriq  -  Update Firmware"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(tw(6405), tw(2175));

    Label7 = plainLabel(this, "Label7", QStringLiteral("Avaliable Firmware:"), 120, 120, 6135, 375);
    Label5 = plainLabel(this, "Label5", QStringLiteral("Update Firmware -  in progress:"), 120, 600, 6135, 375);
    Label5->setAlignment(Qt::AlignCenter);
    QFont f = Label5->font();
    f.setBold(true);
    f.setUnderline(true);
    Label5->setFont(f);

    // The strip holds the bar; a screen reader reads the progress from it as a value.
    Frame1 = captioned(placed(new ProgressStrip(this), "Frame1", 120, 1080, 6135, 495), Label5->text());
    Frame1->setFrameShape(QFrame::NoFrame);
    SharedPalette::setBackground(Frame1, bgr(0x00C0FFFF));

    Label6 = plainLabel(Frame1, "Label6", QString(), 0, 0, 0, 495);
    Label6->setFrameShape(QFrame::Box);
    SharedPalette::setBackground(Label6, bgr(0x00FFFF00));
    Label3 = plainLabel(Frame1, "Label3", QString(), 0, 0, 6135, 495);
    Label3->setFrameShape(QFrame::Box);
    Label4 = plainLabel(Frame1, "Label4", QStringLiteral("0%"), 0, 0, 6135, 495);
    Label4->setAlignment(Qt::AlignCenter);

    WindowPlacement::place(this);
}

namespace {
// "Update Firmware: " and the path in `room` pixels: whole when it fits;
// else the folder shortened in its middle and the file's own name whole;
// only a name too long for the line by itself is shortened, in its middle.
QString heading(const QFontMetrics &fm, int room, const QString &path)
{
    const QString prefix = QStringLiteral("Update Firmware: ");
    const QString whole = prefix + path;
    if (fm.horizontalAdvance(whole) <= room)
        return whole;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(std::max<qsizetype>(slash, 0));
    const QString name = path.mid(slash + 1);
    const QString tail = QLatin1Char('/') + name;
    // Prefix, folder and name measured apart and the line as a whole may differ
    // by a pixel: the folder's share shrinks until the line fits.
    for (int share = room - fm.horizontalAdvance(prefix + tail); share > 0 && !folder.isEmpty(); --share) {
        const QString shortened = fm.elidedText(folder, Qt::ElideMiddle, share);
        if (shortened.isEmpty())
            break;
        const QString line = prefix + shortened + tail;
        if (fm.horizontalAdvance(line) <= room)
            return line;
    }
    const QString lead = prefix + QChar(0x2026) + QLatin1Char('/');
    return lead + fm.elidedText(name, Qt::ElideMiddle, std::max(room - fm.horizontalAdvance(lead), 0));
}
} // namespace

void FWForm::setHeading(const QString &path)
{
    Label7->setText(heading(Label7->fontMetrics(), Label7->contentsRect().width(), path));
    Label7->setToolTip(QStringLiteral("Update Firmware: ") + path);
}

void FWForm::started()
{
    uploading_ = true;
    show();
}

void FWForm::advanced(qsizetype k, qsizetype length)
{
    const float f = float(k) / float(length);
    Label6->setGeometry(Label3->x(), Label3->y(), int(float(Label3->width()) * f), Label3->height());
    const auto percent = Numbers::roundHalfEven(double(f) * 100.0, 0, 100).value_or(0);
    Label4->setText(QString::number(percent) + QLatin1Char('%'));
    Frame1->setValue(int(percent));
}

void FWForm::completed()
{
    Label6->setGeometry(Label3->geometry());
    Frame1->setValue(100);
}

void FWForm::ended() { uploading_ = false; }

void FWForm::closeEvent(QCloseEvent *event)
{
    // Closed in the middle of the update, the window would no longer show a
    // unit that is in its boot loader with half its records.
    if (uploading_)
        event->ignore();
    else
        event->accept();
}
