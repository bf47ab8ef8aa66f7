#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <vector>

class PanelContext;
class QFrame;
class QLabel;
class QListWidget;
class QWidget;
class SwitchPanel;
class WindowHost;
struct PanelLayoutRow;

// The selection of a line of the main window's module list: the selected
// module's identity (read from the unit at its chain address, or from the
// demo's chain), then the panels its kind of module shows, where their frames
// stand, the height of the list and of the window, and the notes and
// Disconnect buttons that follow the model name.
class ModuleSelection : public QObject
{
    Q_OBJECT
public:
    // The window's controls the selection fills and lays out.
    struct Controls
    {
        QWidget *window;
        QListWidget *list;
        QLabel *modelName;    // LabelSM
        QLabel *serialNumber; // LabelSN
        QLabel *address;      // Label29
        QLabel *sp2tNote;     // Label45
        const std::map<QString, QFrame *> &frames;
        const std::vector<SwitchPanel *> &panels;
    };
    ModuleSelection(WindowHost &host, PanelContext &context, const Controls &controls);

    // Selects the list's first line, also when it is the selected one already.
    void selectFirstLine();
    // A line of the module list is selected.
    void List1_Click();
    // The selected line of the list (empty with none selected).
    QString selectedLine() const;

private:
    void applyLayout(const PanelLayoutRow &layout, const QString &modelName);
    void setListHeight(int twips);
    void setWindowHeight(int twips);
    void applySp2tRules(const QString &modelName);
    void LabelSM_Change();
    void hidePanels();
    SwitchPanel *panel(int number) const;
    QFrame *frame(const QString &name) const;

    WindowHost &host_;
    PanelContext &context_;
    QWidget *window_;
    QListWidget *List1;
    QLabel *LabelSM;
    QLabel *LabelSN;
    QLabel *Label29;
    QLabel *Label45;
    const std::map<QString, QFrame *> &frames_;
    const std::vector<SwitchPanel *> &panels_;

    QString shownLayout_; // the layout row the panels were last filled by
};
