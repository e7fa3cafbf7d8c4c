#pragma once
// "Модификация Кэша Приложений": the project's Cache folder on the left, an application list
// (the shell's list, the Start Menu, the Desktop or Quick Launch) on the right, and the
// commands between them. Shown modally by the main window while a current project is set.

#include "Tovrel/newproject/AppCache.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QTreeWidget;

namespace NewProject {

class frmCache : public QDialog {
    Q_OBJECT
public:
    frmCache(const QString &viewFolder, const QString &appList, QWidget *owner = nullptr);

    AppCache &model() { return m_model; }
    QTreeWidget *ListView1() const { return m_cache; }
    QTreeWidget *ListView2() const { return m_apps; }
    QString statusText() const;
    // True once a command changed the Cache folder (the main window's cache panel is
    // re-listed).
    bool cacheChanged() const { return m_changed; }

    // The box layer's dialog "frmCache" (arguments viewFolder, appList; answer cacheChanged).
    static void registerWindow();

    // The commands, as the buttons, menus and keys run them.
    void cmdAdd_Click();     // "<"
    void cmdAddApp_Click();  // ">"
    void showView(int view);
    void cacheCommand(const QString &key);  // "Other", "Rename", "Delete", "Unselect"
    void appCommand(const QString &key);    // the same and "MkDir"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    static QList<int> selectedRows(QTreeWidget *list);
    static int currentRow(QTreeWidget *list);
    void changedCache();

    AppCache m_model;
    bool m_changed = false;
    QTreeWidget *m_cache;
    QTreeWidget *m_apps;
    QGroupBox *m_appFrame;
    QLabel *m_status;
};

} // namespace NewProject
