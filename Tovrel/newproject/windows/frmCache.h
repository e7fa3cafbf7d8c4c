#pragma once
// "Модификация Кэша Приложений": the project's hidden Cache folder on the left (frame "Кэш"),
// an application list on the right (the shell's list, the Start Menu, the Desktop or Quick
// Launch, each with its all-users twin), and the commands between them. Shown modally by the
// main window while a current project is set; every showing makes the Cache folder when it is
// missing, lists it afresh and shows the Start Menu.

#include "Tovrel/newproject/AppCache.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QAction;
class QGroupBox;
class QMenuBar;
class QPushButton;
class QTreeWidget;

namespace Forms {
class Button;
class ImageList;
class StatusBar;
class Toolbar;
} // namespace Forms

namespace NewProject {

class frmCache : public QDialog {
    Q_OBJECT
public:
    // oldBrowser: the shell's browser is too old for Quick Launch, whose button is then hidden
    // (its menu item stays).
    frmCache(const QString &viewFolder, const QString &appList, bool oldBrowser = false, QWidget *owner = nullptr);

    AppCache &model() { return m_model; }
    QTreeWidget *ListView1() const { return m_cache; }
    QTreeWidget *ListView2() const { return m_apps; }
    Forms::Toolbar *Toolbar1() const { return m_appBar; }
    Forms::Toolbar *Toolbar2() const { return m_cacheBar; }
    Forms::StatusBar *StatusBar1() const { return m_status; }
    QMenuBar *menuBar() const { return m_menu; }
    // The status panels 2, 3, 5 and 6 joined by blanks.
    QString statusText() const;
    // True once a command changed the Cache folder (the main window's cache panel is
    // re-listed).
    bool cacheChanged() const { return m_changed; }

    // The box layer's dialog "frmCache" (arguments viewFolder, appList, isIE3; answer
    // cacheChanged).
    static void registerWindow();
    // Run after each command that changed the Cache folder (the shell re-lists its cache panel).
    static void setCacheRefresh(std::function<void()> refresh);
    // Where a listing tells its display names going in: the main window's status bar.
    static void setNamesStatus(std::function<void(const QString &text)> status);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void activate();
    void cmdAdd_Click();     // "<"
    void cmdAddApp_Click();  // ">"
    bool showView(int view);
    void cacheCommand(const QString &key);  // "Other", "Rename", "Delete", "Unselect"
    void appCommand(const QString &key);    // the same, "MkDir" and "Help"
    void Status();
    void fillCache();
    // The selected rows of one list deleted, with the hourglass meanwhile; the number deleted.
    int removeWithHourglass(bool inCache);
    void fillApps();
    void select(QTreeWidget *list, const AppCache::Pick &pick);
    void fill(QTreeWidget *list, const QList<AppCache::Item> &items, const QString &folder, const QString &twin);
    void pressView(int view);
    static QList<int> selectedRows(QTreeWidget *list);
    static int currentRow(QTreeWidget *list);
    void changedCache();

    AppCache m_model;
    bool m_changed = false;
    Forms::ImageList *m_pictures;  // ImageList0: toolbars and menus
    QTreeWidget *m_cache;
    QTreeWidget *m_apps;
    QGroupBox *m_cacheFrame;
    QGroupBox *m_appFrame;
    QPushButton *m_add;
    QPushButton *m_addApp;
    Forms::Toolbar *m_cacheBar;
    Forms::Toolbar *m_appBar;
    Forms::StatusBar *m_status;
    QMenuBar *m_menu;
    QHash<int, QAction *> m_viewItems;
};

} // namespace NewProject
