/*
 * Lists the serial numbers the USB link reports, with the first one current. O.K or a double-click
 * stores the current one as MasterSN and closes the window; any other way of closing ends the
 * program through closeEvent.
 */
#include "startup/ListForm.h"

#include "host/WindowHost.h"
#include "devicelink/USB_Control.h"
#include "platform/gui/Controls.h"
#include "platform/gui/WindowPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

ListForm::ListForm(WindowHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("ListForm"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Zentriq   RF Switch Controller"));
    setFixedSize(tw(4200), tw(3600));

    Label1 = plainLabel(this, "Label1", QStringLiteral("Select the master SN:"), 240, 120, 3600, 255);
    List1 = captioned(placed(new QListWidget(this), "List1", 240, 420, 3600, 2160), Label1);
    Command1 = placed(new QPushButton(QStringLiteral("O.K"), this), "Command1", 240, 2760, 1695, 435);
    Command2 = placed(new QPushButton(QStringLiteral("Cancel"), this), "Command2", 2145, 2760, 1695, 435);

    connect(Command1, &QPushButton::clicked, this, &ListForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ListForm::Command2_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &ListForm::Command1_Click);

    // Load: place the window, list the attached units, the first selected.
    WindowPlacement::place(this);
    QString serials;
    // Get_Available_SN_List fills one space-separated text, and the list is filled only when it
    // returns above 0 and the text is non-empty: "A1 B2" gives two entries.
    if (host_.USB_FW().Get_Available_SN_List(serials) > 0 && !serials.isEmpty())
        List1->addItems(serials.split(u' '));
    if (List1->count() > 0)
        List1->setCurrentRow(0);
}

void ListForm::Command1_Click()
{
    QListWidgetItem *item = List1->currentItem();
    // With no current item, MasterSN becomes an empty text, yet the choice still counts as made.
    host_.state().MasterSN = item ? item->text() : QString();
    chosen_ = true;
    close();
}

void ListForm::Command2_Click() { close(); }

void ListForm::closeEvent(QCloseEvent *event)
{
    // Cancel and the close box both arrive here; chosen_ tells them apart from O.K.
    if (!chosen_)
        host_.endProgram();
    event->accept();
}
