/*
 * The program's file picker. choose() leaves its caption and purpose in a static Pending, which
 * the constructor reads, opens the form modally through the window host, and returns the program
 * state's SelectedFile. The constructor lays out the controls in twips, wires their signals and
 * calls load(), which fills the drive list and shows the current folder. Dir1_Change makes a
 * folder the process's current one and lists its subfolders. refreshFiles reads the folder's files
 * into files_, and showFiles filters those names in memory. finish() writes the chosen path and
 * marks the form finished; a close without it clears SelectedFile.
 */
#include "sequence/BrowseForm.h"

#include "host/WindowHost.h"
#include "platform/Dialogs.h"
#include "platform/gui/Controls.h"
#include "platform/gui/WindowPlacement.h"
#include "platform/gui/SharedPalette.h"
#include "sequence/BrowsePaths.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace {
// The caption and purpose of the next picker opened through choose().
struct Pending
{
    QString caption = QStringLiteral("Browse");
    BrowseForm::Purpose purpose = BrowseForm::Purpose::Recall;
};
// A function-local static, so choose() and the constructor share one Pending; its values hold only
// from choose() setting them until it resets them.
Pending &pending()
{
    static Pending p;
    return p;
}
constexpr int kMaxListEntries = 10000;
// A folder is read up to this many names, however many it holds.
constexpr int kMaxNamesRead = 100000;

// The names kept are the first kMaxNamesRead the iterator yields; sorting happens after that limit
// is applied.
QStringList namesIn(const QString &folder, QDir::Filters filters)
{
    QStringList names;
    QDirIterator it(folder, filters);
    while (it.hasNext() && names.size() < kMaxNamesRead) {
        it.next();
        names << it.fileName();
    }
    names.sort();
    return names;
}
} // namespace

QString BrowseForm::choose(WindowHost &host, const QString &caption, Purpose purpose)
{
    // This must be set before host.open, because the constructor reads the caption and purpose
    // from pending(). SelectedFile is cleared first, so a picker that ends without a choice
    // returns empty.
    pending() = {caption, purpose};
    host.state().SelectedFile.clear();
    host.open(WindowKind::BrowseForm, WindowHost::Show::Modal);
    // Reset, so a picker built later without choose() gets the default caption and Recall.
    pending() = {};
    return host.state().SelectedFile;
}

BrowseForm::BrowseForm(WindowHost &host, QWidget *parent) : QWidget(parent), host_(host)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowSystemMenuHint);
    setWindowTitle(pending().caption);
    purpose_ = pending().purpose;
    // 6585 / 15 = 439 pixels wide and 5910 / 15 = 394 high.
    setFixedSize(tw(6585), tw(5910));
    SharedPalette::setBackground(this, bgr(0x00E0E0E0));

    Drive1 = placed(new QComboBox(this), "Drive1", 240, 240, 2895, 315);
    Label2 = plainLabel(this, "Label2", QStringLiteral("Search File:"), 3360, 120, 2900, 255);
    Text1 = captioned(placed(new QLineEdit(QStringLiteral("*.*"), this), "Text1", 3360, 400, 2985, 315), Label2);
    Label4 = plainLabel(this, "Label4", QStringLiteral("Path"), 240, 720, 6105, 255);
    Dir1 = captioned(placed(new QListWidget(this), "Dir1", 240, 1040, 2895, 3400), Label4);
    Label1 = plainLabel(this, "Label1", QStringLiteral("Select File:"), 3360, 800, 2900, 255);
    File1 = captioned(placed(new QListWidget(this), "File1", 3360, 1040, 2985, 3400), Label1);
    Label3 = plainLabel(this, "Label3", QStringLiteral("File Name:"), 240, 4560, 1200, 255);
    Text2 = captioned(placed(new QLineEdit(this), "Text2", 1440, 4520, 4905, 315), Label3);
    Command1 = placed(new QPushButton(QStringLiteral("O.K"), this), "Command1", 1440, 5040, 1455, 420);
    Command2 = placed(new QPushButton(QStringLiteral("Cancel"), this), "Command2", 3600, 5040, 1455, 420);

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        // Each item's data holds the bare folder name or "..", so resolving it against folder_ and
        // cleaning the path gives the target. For example, ".." in "/home/a" gives "/home".
        Dir1_Change(QDir::cleanPath(QDir(folder_).absoluteFilePath(item->data(Qt::UserRole).toString())));
    });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString &t) {
        pattern_ = t;
        showFiles();
    });
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Text2->setText(item->text()); });
    // The item is null when the list loses its current item, so there is nothing to copy then.
    connect(File1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            Text2->setText(item->text());
    });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { Command1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &BrowseForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &BrowseForm::Command2_Click);
    // The filter watches for key releases in the name box and the Delete key in the file list.
    Text2->installEventFilter(this);
    File1->installEventFilter(this);
    load();
}

void BrowseForm::load()
{
    WindowPlacement::place(this);
    {
        // Without the blocker, adding the first drive would select it and run Drive1_Change. That
        // would make "/" the current folder before load() reads QDir::currentPath().
        const QSignalBlocker block(Drive1);
        QStringList roots;
        for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
            if (v.isValid() && roots.size() < kMaxListEntries)
                roots << v.rootPath();
        Drive1->addItems(BrowsePaths::drives(roots, kMaxListEntries));
        showDriveOf(QDir::currentPath());
    }
    Dir1_Change(QDir::currentPath());
}

void BrowseForm::setFolder(const QString &path) { Dir1_Change(path); }

void BrowseForm::Drive1_Change()
{
    const QString drive = Drive1->currentText();
    if (QDir::setCurrent(drive)) {
        Dir1_Change(QDir::currentPath());
        return;
    }
    // A drive that cannot be selected: back to the folder's drive, else the root.
    showDriveOf(folder_);
}

void BrowseForm::showDriveOf(const QString &folder)
{
    QStringList listed;
    for (int i = 0; i < Drive1->count(); ++i)
        listed << Drive1->itemText(i);
    const QSignalBlocker block(Drive1);
    // driveOf falls back to "/", and drives() always lists "/", so findText finds an entry.
    Drive1->setCurrentIndex(Drive1->findText(BrowsePaths::driveOf(folder, listed)));
}

void BrowseForm::Dir1_Change(const QString &path)
{
    // A folder that cannot be entered leaves the list, the label and folder_ as they were.
    if (!QDir::setCurrent(path))
        return;
    // folder_ is taken from the process's current path, not from `path`, so it is absolute even
    // when `path` was relative.
    folder_ = QDir::currentPath();
    Label4->setText(folder_);
    Dir1->clear();
    QDir dir(folder_);
    // The ".." entry is left out at the root, where there is no parent to go to.
    if (!dir.isRoot()) {
        auto *up = new QListWidgetItem(QStringLiteral(".."), Dir1);
        up->setData(Qt::UserRole, QStringLiteral(".."));
    }
    const QStringList folders = namesIn(folder_, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &f : folders.mid(0, kMaxListEntries)) {
        auto *item = new QListWidgetItem(f, Dir1);
        item->setData(Qt::UserRole, f);
    }
    refreshFiles();
}

void BrowseForm::refreshFiles()
{
    files_ = namesIn(folder_, QDir::Files | QDir::Hidden);
    // The flag marks the names as read, so activation and show do not read the folder again until
    // a hide or deactivation clears it.
    listed_ = true;
    showFiles();
}

void BrowseForm::showFiles()
{
    // The blocker keeps clearing and refilling the list from firing currentItemChanged, which
    // would overwrite the typed name in Text2.
    const QSignalBlocker block(File1);
    File1->clear();
    for (const QString &f : std::as_const(files_)) {
        if (File1->count() >= kMaxListEntries)
            break;
        if (BrowsePaths::matches(pattern_, f))
            File1->addItem(f);
    }
    // The name typed in Text2 is selected again if it survived the filter; the signal is still
    // blocked here, so Text2 is not rewritten.
    const auto same = File1->findItems(Text2->text(), Qt::MatchExactly);
    if (!same.isEmpty())
        File1->setCurrentItem(same.front());
}

bool BrowseForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text2 && event->type() == QEvent::KeyRelease) {
        // The list shows the names that begin with what has been typed.
        pattern_ = Text2->text() + QStringLiteral("*.*");
        showFiles();
    }
    if (watched == File1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && File1->currentItem()) {
        deleteSelected();
        // Returning true consumes the Delete key, so the list itself does not handle it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BrowseForm::deleteSelected()
{
    const QString name = File1->currentItem()->text();
    if (host_.dialogs().message(QStringLiteral("Delete Selected File?"), Dialogs::Buttons::YesNo, Dialogs::Icon::Question) !=
        Dialogs::Answer::Yes)
        return;
    // Label4 holds folder_, as Dir1_Change set it.
    QFile::remove(BrowsePaths::join(Label4->text(), name)); // a failed deletion is not reported
    refreshFiles();
}

void BrowseForm::Command1_Click()
{
    // An empty name ends the picker in the same way as Cancel, with an empty path.
    if (Text2->text().isEmpty()) {
        finish(QString());
        return;
    }
    const QString path = BrowsePaths::join(Label4->text(), Text2->text());
    // A recall has nothing to probe: the recall's own refusal stands for a name it cannot read.
    if (purpose_ == Purpose::Recall || BrowsePaths::canCreate(path)) {
        finish(path);
        return;
    }
    host_.dialogs().message(QStringLiteral("File Name is Illegal"), Dialogs::Buttons::Ok, Dialogs::Icon::Information);
    // The picker stays open after an illegal name, so the user can type another one.
    host_.state().SelectedFile.clear();
}

void BrowseForm::Command2_Click() { finish(QString()); }

void BrowseForm::finish(const QString &selected)
{
    host_.state().SelectedFile = selected;
    // The flag must be set before close(), because closeEvent clears the path when it is not set.
    finished_ = true;
    close();
}

bool BrowseForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // The folder is read again on return from another window, because its contents may have
        // changed meanwhile.
        if (!listed_)
            refreshFiles();
        break;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        listed_ = false; // the folder may change meanwhile
        break;
    default: break;
    }
    return QWidget::event(event);
}

void BrowseForm::showEvent(QShowEvent *event)
{
    // After load() the names are already read, so the first show does not read them again; a show
    // after a hide does.
    if (!listed_)
        refreshFiles();
    QWidget::showEvent(event);
}

void BrowseForm::closeEvent(QCloseEvent *event)
{
    // Closing from the title bar counts as a cancel.
    if (!finished_)
        host_.state().SelectedFile.clear();
    event->accept();
}
