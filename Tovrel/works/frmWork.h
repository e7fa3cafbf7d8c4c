#pragma once
// The window "Рабочие каталоги": the Works of one folder with their paths, renamed in place,
// added, deleted, moved and sorted, each change written to work.lst at once; OK opens the
// chosen work in the right panel. What it asks of the main window comes through Host.

#include "Tovrel/works/WorksEditor.h"

#include <QDialog>

#include <functional>

class QListWidget;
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
        std::function<void(int)> moved;              // the works were reordered (0), one deleted (-1), work k renamed
        QString *wn = nullptr;                       // the works the two panels show
        QString *wn4 = nullptr;
    };
    frmWork(const QString &folder, Host host, QWidget *owner = nullptr);
    // False when the folder has no work.lst (the new-work dialogs ran instead).
    bool prepare();
    int selectedRow() const;
    void selectRow(int k);

    QTreeWidget *ListView1 = nullptr;
    QListWidget *ListView2 = nullptr;
    QPushButton *cmdOK = nullptr, *cmdProp = nullptr, *cmdAdd = nullptr, *cmdDel = nullptr, *cmdUp = nullptr,
                *cmdDown = nullptr, *cmdSort = nullptr, *cmdClose = nullptr;

private:
    void fill();
    void showWork(int k);
    void guarded(const std::function<void()> &step);
    void cmdOK_Click();
    void cmdDel_Click();
    void cmdAdd_Click();
    void cmdProp_Click();
    void moveTo(int row);
    void itemRenamed(QTreeWidgetItem *item);

    WorksEditor m_editor;
    Host m_host;
    QString m_spareWn, m_spareWn4;
    bool m_filling = false;
};
