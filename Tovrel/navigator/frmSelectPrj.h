#pragma once
// frmSelectPrj: the project navigator window, the shell's modal chooser of objects, plans and
// packages of the projects tree. The logic is Navigator's; the window shows its two lists and
// hands the chosen item back. Callers reach it as the named dialog "frmSelectPrj":
//   in:  Action, Path, sFile, prj, ArcPrj, Dir1Path, Dir1Root, AppPath
//   out: ok (bool), Path, FName, ExtFile, prjType, sTitle, sFile, and what its commands changed
//        on disk (touched, movedFrom, movedTo: PanelFollow::Changes)

#include "Tovrel/navigator/Navigator.h"

#include <QDialog>
#include <QVariantMap>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmSelectPrj : public QDialog {
    Q_OBJECT
public:
    static constexpr const char *kName = "frmSelectPrj";

    explicit frmSelectPrj(const Navigator::Shell &shell, QWidget *owner = nullptr);

    Navigator &navigator() { return m_nav; }
    // Load steps: listings, columns, caption, the first item clicked.
    void Form_Load();
    QTreeWidget *list(int n) const { return n == 2 ? m_list2 : m_list1; }
    QLineEdit *labelName() const { return m_labelName; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *viewButton() const { return m_cmdList; }
    int activeList() const { return m_active; }

    void Command1_Click();   // OK
    void Command2_Click();   // Cancel
    void cmdRen_Click();
    void cmdDel_Click();
    void cmdProp_Click();
    void cmdNew_Click();
    void cmdNewFolder_Click();
    bool confirmed() const { return m_confirmed; }

    // The named dialog's handler; registered by the shell's start-up.
    static QVariantMap run(const QVariantMap &arguments);
    static void registerWindow();
    // "Новый" in the object task runs the main window's command for list 1 (the new-project
    // chooser) or list 2 (a shortcut added to the application cache) on its own folder; the
    // start-up installs it. Without it the command does nothing.
    // Runs the main window's command and gives the main window's folder as it is afterwards.
    using NewItemCommand = std::function<QString(int list)>;
    static void setNewItemCommand(NewItemCommand command);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // A list that gets the keyboard focus becomes the active list, its selected item clicked.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(int n);
    void itemClick(int n, QTreeWidgetItem *item);
    void setTableView(bool table);
    int selectedIndex(int n) const;
    void selectIndex(int n, int index);

    Navigator m_nav;
    QTreeWidget *m_list1 = nullptr;
    QTreeWidget *m_list2 = nullptr;
    QLabel *m_cacheLabel = nullptr;
    QLineEdit *m_labelName = nullptr;
    QLabel *m_picture = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_cmdList = nullptr;
    QPushButton *m_cmdRefresh = nullptr;
    QPushButton *m_cmdRen = nullptr;
    QPushButton *m_cmdDel = nullptr;
    QPushButton *m_cmdProp = nullptr;
    QPushButton *m_cmdNew = nullptr;
    QPushButton *m_cmdNewFolder = nullptr;
    int m_active = 0;
    bool m_confirmed = false;
    bool m_table[3] = {false, false, false};
};
