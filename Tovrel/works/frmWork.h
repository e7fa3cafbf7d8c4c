#pragma once
// The window "Рабочие каталоги": the Works of one folder with their paths, renamed in place,
// added, deleted, moved and sorted, each change written to work.lst at once; OK opens the
// chosen work in the right panel. The list shows names only or a table ("Таблица"); the
// indicator at the bottom shows the selected work's three flags. What it asks of the main
// window comes through Host.

#include "Tovrel/works/WorksEditor.h"

#include <QDialog>

#include <functional>

namespace Forms {
class ImageList;
class PictureBox;
class Toolbar;
} // namespace Forms

class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmWork : public QDialog {
    Q_OBJECT
public:
    struct Host {
        std::function<void(int)> open;               // work k of the list into the right panel
        std::function<bool()> add;                   // the new-work dialogs; true when one was added
        std::function<bool(WorkEntry &)> properties; // the work properties window; true after OK
        std::function<void()> changed;               // work.lst was written
        std::function<void(int)> moved;              // the works were moved (0), sorted (1) or one deleted (-1)
        // Work k renamed in the list (k 0: by the properties window) from the first name to the second.
        std::function<void(int, const QString &, const QString &)> renamed;
        std::function<void()> closed;                // "Закрыть": the right panel leaves its work
        std::function<void()> emptied;               // the only work deleted: the right panel keeps no folder
        QString *wn = nullptr;                       // the works the two panels show
        QString *wn4 = nullptr;
    };
    frmWork(const QString &folder, Host host, QWidget *owner = nullptr);
    // False when the folder has no work.lst (the new-work dialogs ran instead).
    bool prepare();
    int selectedRow() const;
    // Modal until OK, Close, the close box or the last work deleted: hiding for the other
    // dialogs (adding a work) does not end it.
    int exec() override;
    void done(int result) override;
    void selectRow(int k);

    // Names only, or every column.
    bool tableView() const;
    void mnuPopViewList_Click();
    void mnuPopViewTable_Click();
    void cmdList_Click();
    // Maximised from normal and back; a minimised window stays.
    void mnuPopWindowState_Click();
    void cmdHelp_Click();

    QTreeWidget *ListView1 = nullptr;
    QListWidget *ListView2 = nullptr;
    QPushButton *cmdOK = nullptr, *cmdProp = nullptr, *cmdList = nullptr, *cmdAdd = nullptr, *cmdDel = nullptr,
                *cmdUp = nullptr, *cmdDown = nullptr, *cmdSort = nullptr, *cmdClose = nullptr, *cmdHelp = nullptr;
    Forms::ImageList *ImageList1 = nullptr;
    // The flags of the selected work: "ShowFolders", "UseTemplateforSubFolders", "TransparentFolder".
    Forms::PictureBox *Picture1 = nullptr;
    Forms::Toolbar *Toolbar1 = nullptr;
    // "Контекстное меню" of the works list.
    QMenu *mnuPop = nullptr, *mnuPopView = nullptr;
    QAction *mnuPopViewList = nullptr, *mnuPopViewTable = nullptr, *mnuPopWindowState = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setTableView(bool table);
    void showFlags(int k);
    void showWindowState();
    void makeThemed();
    void fill();
    void showWork(int k);
    void guarded(const std::function<void()> &step);
    void cmdOK_Click();
    void cmdDel_Click();
    void cmdAdd_Click();
    void cmdProp_Click();
    void moveTo(int row, int what);
    void itemRenamed(QTreeWidgetItem *item);

    WorksEditor m_editor;
    Host m_host;
    QString m_spareWn, m_spareWn4;
    bool m_filling = false;
    bool m_done = false;
};
