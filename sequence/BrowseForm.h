#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class WindowHost;

// The program's own file picker: a drive list (the mount points), a folder
// list, a file list with a search pattern and a file-name box. The chosen path
// goes to the program state's SelectedFile, empty when the user cancels. It
// starts in the process's current folder and makes every drive and folder the
// user selects the current one, so it reopens where the user left it.
//
// A folder's files are read once, when the folder is chosen; the search box
// and the name typed filter those names in memory. The folder is read again
// when the picker is shown again or activated after another window had the
// focus, and after a deletion.
class BrowseForm : public QWidget
{
    Q_OBJECT
public:
    enum class Purpose { Save, Recall };

    explicit BrowseForm(WindowHost &host, QWidget *parent = nullptr);

    // Opens the picker modally through the window host with this caption and
    // returns the chosen path (empty: cancelled). For Save the name is probed
    // by creating a file next to it; for Recall it is not.
    static QString choose(WindowHost &host, const QString &caption, Purpose purpose);

    Purpose purpose() const { return purpose_; }
    // The folder shown (Dir1's path).
    QString folder() const { return folder_; }
    void setFolder(const QString &path);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowHost &host_;
    void load();
    void Drive1_Change();
    // Drive1 shows the drive that holds `folder` (the root where no listed volume does); its change handler does not run.
    void showDriveOf(const QString &folder);
    void Dir1_Change(const QString &path);
    // Reads the folder's files anew and shows those that match.
    void refreshFiles();
    // Shows the names read that match the pattern, without reading the folder.
    void showFiles();
    void Command1_Click(); // O.K
    void Command2_Click(); // Cancel
    void finish(const QString &selected);
    void deleteSelected();

    Purpose purpose_ = Purpose::Recall;
    QString folder_;
    QString pattern_ = QStringLiteral("*.*");
    QStringList files_;  // the folder's files as last read
    bool listed_ = false; // read since the picker was last hidden or left
    bool finished_ = false;

    QComboBox *Drive1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *Label4 = nullptr;
    QListWidget *Dir1 = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *File1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Text2 = nullptr;
};
