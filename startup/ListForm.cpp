#include "startup/ListForm.h"

#include "app/App.h"
#include "devicelink/USB_Control.h"
#include "platform/gui/Twips.h"
#include "platform/gui/WindowPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

ListForm::ListForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListForm"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Zentriq   RF Switch Controller"));
    setFixedSize(tw(4200), tw(3600));

    Label1 = new QLabel(QStringLiteral("Select the master SN:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(tw(240), tw(120), tw(3600), tw(255));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(tw(240), tw(420), tw(3600), tw(2160));
    Command1 = new QPushButton(QStringLiteral("O.K"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(tw(240), tw(2760), tw(1695), tw(435));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(tw(2145), tw(2760), tw(1695), tw(435));

    connect(Command1, &QPushButton::clicked, this, &ListForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ListForm::Command2_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &ListForm::Command1_Click);

    // Load: place the window, list the attached units, the first selected.
    WindowPlacement::place(this);
    QString serials;
    if (App::USB_FW().Get_Available_SN_List(serials) > 0 && !serials.isEmpty())
        List1->addItems(serials.split(u' '));
    if (List1->count() > 0)
        List1->setCurrentRow(0);
}

void ListForm::Command1_Click()
{
    QListWidgetItem *item = List1->currentItem();
    App::state().MasterSN = item ? item->text() : QString();
    chosen_ = true;
    close();
}

void ListForm::Command2_Click() { close(); }

void ListForm::closeEvent(QCloseEvent *event)
{
    if (!chosen_)
        App::endProgram();
    event->accept();
}
