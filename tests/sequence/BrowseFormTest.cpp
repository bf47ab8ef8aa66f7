// The file picker, opened modally through the window host as the sequence windows open it.
#include "SequenceWindowFixture.h"
#include "sequence/BrowsePaths.h"
#include "support/gui/DrawnPalettes.h"

#include <QFile>
#include <QFileInfo>

namespace {

class BrowseFormTest : public SequenceWindowTest
{
protected:
    QTemporaryDir dir;
    void touch(const char *name, const QByteArray &contents = "x")
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    // Runs `inside` once the picker shows, then opens it and returns the chosen path.
    QString choose(BrowseForm::Purpose purpose, std::function<void(BrowseForm *)> inside)
    {
        QTimer::singleShot(0, [inside] {
            auto *b = qobject_cast<BrowseForm *>(WindowHost::get().find(WindowKind::BrowseForm));
            ASSERT_NE(b, nullptr);
            inside(b);
            if (b->isVisible())
                b->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        });
        return BrowseForm::choose(WindowHost::get(), QStringLiteral("Recall Sequence File"), purpose);
    }
    static QStringList files(BrowseForm *b)
    {
        QStringList l;
        auto *list = b->findChild<QListWidget *>(QStringLiteral("File1"));
        for (int i = 0; i < list->count(); ++i)
            l << list->item(i)->text();
        return l;
    }
};

TEST_F(BrowseFormTest, ListsNamesWithoutADotAndNarrowsAsTheNameIsTyped)
{
    touch("readme");
    touch("a.seq");
    touch("ab.seq");
    QStringList all, narrowed;
    QString title;
    choose(BrowseForm::Purpose::Recall, [&](BrowseForm *b) {
        title = b->windowTitle();
        b->setFolder(dir.path());
        all = files(b);
        auto *name = b->findChild<QLineEdit *>(QStringLiteral("Text2"));
        name->setText(QStringLiteral("ab"));
        key(name, Qt::Key_B, Qt::NoModifier, QString());
        narrowed = files(b);
    });
    EXPECT_EQ(title, QStringLiteral("Recall Sequence File"));
    EXPECT_EQ(all, (QStringList{"a.seq", "ab.seq", "readme"}));
    EXPECT_EQ(narrowed, QStringList{"ab.seq"});
}

// A folder is read once when it is chosen: the name box and the search box
// filter the names as read, so a file made since shows only once the picker
// is activated again (or shown again), which reads the folder anew.
TEST_F(BrowseFormTest, TypingFiltersTheFolderAsReadAndActivationReadsItAgain_Deviation)
{
    touch("a.seq");
    touch("b.seq");
    QStringList typed, searched, activated;
    choose(BrowseForm::Purpose::Recall, [&](BrowseForm *b) {
        b->setFolder(dir.path());
        touch("ab.seq"); // made after the folder was read
        auto *name = b->findChild<QLineEdit *>(QStringLiteral("Text2"));
        name->setText(QStringLiteral("a"));
        key(name, Qt::Key_A, Qt::NoModifier, QString()); // the release after the text is in
        typed = files(b);
        b->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("*.seq"));
        searched = files(b);
        // Another window had the focus; the picker is activated again.
        QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
        QApplication::sendEvent(b, &deactivate);
        QApplication::sendEvent(b, &activate);
        activated = files(b);
    });
    EXPECT_EQ(typed, QStringList{"a.seq"});
    EXPECT_EQ(searched, (QStringList{"a.seq", "b.seq"}));
    EXPECT_EQ(activated, (QStringList{"a.seq", "ab.seq", "b.seq"}));
}

TEST_F(BrowseFormTest, OkJoinsFolderAndNameAndCancelGivesNothing)
{
    QString label;
    const QString root = choose(BrowseForm::Purpose::Recall, [&](BrowseForm *b) {
        b->setFolder(QStringLiteral("/"));
        label = b->findChild<QLabel *>(QStringLiteral("Label4"))->text();
        b->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("x.seq"));
        b->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    });
    EXPECT_EQ(label, QStringLiteral("/"));
    EXPECT_EQ(root, QStringLiteral("/x.seq")) << "a single slash at the root";
    const QString cancelled = choose(BrowseForm::Purpose::Recall, [&](BrowseForm *b) {
        b->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("x.seq"));
        b->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    });
    EXPECT_TRUE(cancelled.isEmpty());
    EXPECT_TRUE(state().SelectedFile.isEmpty());
}

TEST_F(BrowseFormTest, TheSaveProbeSparesAFileOfItsName)
{
    touch("keep.seq_", "the user's");
    const QString chosen = choose(BrowseForm::Purpose::Save, [&](BrowseForm *b) {
        b->setFolder(dir.path());
        b->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("keep.seq"));
        b->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    });
    EXPECT_EQ(chosen, dir.filePath(QStringLiteral("keep.seq")));
    QFile f(dir.filePath(QStringLiteral("keep.seq_")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the user's"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("keep.seq"))));
}

TEST_F(BrowseFormTest, AnIllegalSaveNameKeepsThePickerOpen)
{
    bool stillOpen = false;
    const QString chosen = choose(BrowseForm::Purpose::Save, [&](BrowseForm *b) {
        b->setFolder(dir.path());
        b->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("no/such/x.seq"));
        b->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        stillOpen = b->isVisible();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"File Name is Illegal"}));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes.front().icon, Dialogs::Icon::Information);
}

TEST_F(BrowseFormTest, DeleteAsksFirst)
{
    touch("a.seq");
    touch("b.seq");
    dialogs.answer(Dialogs::Answer::No);
    dialogs.answer(Dialogs::Answer::Yes);
    QStringList after;
    choose(BrowseForm::Purpose::Recall, [&](BrowseForm *b) {
        b->setFolder(dir.path());
        auto *list = b->findChild<QListWidget *>(QStringLiteral("File1"));
        list->setCurrentRow(0);
        key(list, Qt::Key_Delete);
        key(list, Qt::Key_Delete);
        after = files(b);
    });
    EXPECT_EQ(lines(dialogs.texts()), lines(QStringList{"Delete Selected File?", "Delete Selected File?"}));
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes.front().buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs.boxes.front().icon, Dialogs::Icon::Question);
    EXPECT_EQ(after, QStringList{"b.seq"});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.seq"))));
}

// The drive box shows the drive that holds the folder the picker opens in,
// whatever volumes the machine lists: where none of them holds it (a chroot,
// some containers) the root, never an empty box.
TEST_F(BrowseFormTest, TheDriveBoxShowsTheDriveOfTheFolderItOpensIn)
{
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString folder = QDir::currentPath();
    QString shown;
    QStringList listed;
    choose(BrowseForm::Purpose::Recall, [&](BrowseForm *b) {
        auto *drives = b->findChild<QComboBox *>(QStringLiteral("Drive1"));
        ASSERT_NE(drives, nullptr);
        shown = drives->currentText();
        for (int i = 0; i < drives->count(); ++i)
            listed << drives->itemText(i);
    });
    EXPECT_FALSE(shown.isEmpty());
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.front(), QStringLiteral("/"));
    EXPECT_EQ(shown, BrowsePaths::driveOf(folder, listed)) << lines(listed);
}

// The file picker opened again and again over a folder with files: what the
// style keeps of what it drew stays as it was after the first openings,
// however many follow.
TEST_F(BrowseFormTest, PickersOpenedAgainAndAgainKeepNoNewButtonFaces)
{
    touch("a.seq");
    touch("b.seq");
    QDir::setCurrent(dir.path());
    const std::vector<size_t> counts = palettesOverOpenings(
        10, [] { return WindowHost::get().open(WindowKind::BrowseForm); },
        [](QWidget *w) { WindowHost::get().unload(w); });
    expectSteadyOverOpenings(counts, 10);
    EXPECT_TRUE(dialogs.boxes.empty());
}

} // namespace
