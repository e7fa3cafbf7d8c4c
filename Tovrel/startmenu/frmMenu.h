#pragma once
// frmMenu: one level of a cascading folder menu, a small window without title bar listing the
// rows of its MenuLevel. Resting on a folder, work or folder-shortcut row opens the next level
// beside it after half a second; the keys walk the rows and the levels; a left press
// activates a row, a right press shows the context menu. Closing a level closes the levels
// below it. StartMenuWindow opens the first level of the start menu above a button.

#include "Tovrel/startmenu/MenuActivation.h"
#include "Tovrel/startmenu/StartMenuHost.h"

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QMenu;
class QToolButton;

namespace StartMenu {

class frmMenu : public QWidget {
    Q_OBJECT
public:
    // first: the first level of its menu (nullptr for the first level itself).
    frmMenu(StartMenuHost &host, const LevelSpec &spec, frmMenu *first, bool archiveItems,
            const QString &archiveCaption = QStringLiteral("Отправить в Архив"));
    ~frmMenu() override;

    MenuLevel &level() { return m_level; }
    // The row the keys start from / the highlighted row (-1 none).
    int Ind_tek() const { return m_current; }
    // The open deeper level, nullptr when none.
    frmMenu *frm() const { return m_child.data(); }
    // The row whose deeper level is open or pending, -1 none.
    int lab_i() const { return m_labI; }
    QMenu *mnuPop() const { return m_pop; }
    // The first row shown (scrolling) and the rows that fit.
    int topRow() const { return m_top; }
    int visibleRows() const;
    bool scrolls() const;
    QToolButton *scrollButton(int index) const { return index == 0 ? m_up : m_down; }
    // How long the pointer rests on a cascade row before its level opens (milliseconds).
    static int &cascadeDelayMs();

    // The hover of row i; the press of row i with the button; a key as the window gets it.
    void hover(int row);
    void press(int row, Qt::MouseButton button, const QPoint &at = {});
    void key(int keyCode);
    // The rows' geometry: the height of one row, the row at a point of the window, where a row
    // is drawn (an empty rect when scrolled out). A title row stands at the top and never scrolls.
    int rowHeight() const;
    int rowAt(int y) const;
    QRect rowRect(int row) const;
    // The face a row's caption is drawn in.
    QFont rowFont(int row) const;
    // Fits the level within the main window's area beside the rect of the parent row, or for a
    // first level above anchor (below it with below) and shows it.
    void placeAndShow(const QRect &anchor, bool besideAnchor, bool below = false);
    // A level taller than the room between its top and bottom (screen pixels) is cut there and
    // shows its scroll buttons.
    void Big_frm(int bottom);
    // Activates row i (left press, Enter, "Открыть").
    void activate(int row);
    // The context commands on row i.
    void openRow(int row);
    void copyRow(int row);
    void pasteRow(int row);
    void deleteRow(int row);
    void renameRow(int row);
    void archiveRow(int row);
    void backupRow(int row);
    void propertiesRow(int row);
    // Scrolls one page up (0) or down (1).
    void scrollPage(int index);
    // Closes the deeper level, if any.
    void Unload_frm();
    // The picture of the title row (its opener's button); none: the start menu's.
    void setTitlePicture(const QIcon &picture);

signals:
    // A deeper level opened (for the tests and the benchmark).
    void levelOpened(frmMenu *level);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void wheelEvent(QWheelEvent *) override;

private:
    void buildPopup();
    void closeEvent(QCloseEvent *) override;
    // The last row is the title row.
    bool titled() const;
    // The rows that scroll (all but the title row).
    int scrolledRows() const;
    void openPending();
    void closeMenu();
    // Hides every level of the menu (before the main window shows what a row chose).
    void hideAll();
    void ensureVisible(int row);
    void layoutButtons();
    QString shortcutTargetOf(int row) const;
    // The picture of row i: a folder's, a work's, the title's, or a file's own icon.
    QIcon iconOf(int row) const;

    StartMenuHost &m_host;
    MenuLevel m_level;
    QPointer<frmMenu> m_first;
    QPointer<frmMenu> m_child;
    bool m_archiveItems;
    QString m_archiveCaption;
    // The archive items of the context menu as the opener or the parent level gave them.
    bool m_arcEnabled = true;
    bool m_backupShown = true;
    int m_current = -1;
    int m_labI = -1;
    int m_pending = -1;
    int m_popupRow = -1;
    int m_top = 0;
    bool m_mouseCancel = false;
    QTimer m_pendingTimer;
    int m_buttonsBottom = 0;
    // A deeper level opened by its parent's wait keeps the keys with the parent until the user
    // enters it (Right, or a hover over it): where the window system gives it the keyboard, its
    // keys go to the parent.
    QPointer<frmMenu> m_parentLevel;
    bool m_entered = true;  // the bottom of the room the scroll buttons stand in (the status bar's top)
    QIcon m_titlePicture;
    // Each file's own icon, read when its row is first drawn.
    mutable QHash<int, QIcon> m_fileIcons;
    QMenu *m_pop = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};

// The start menu: the first level over the user's and the common Start Menu folders, with the
// title row "Главное меню", opened above anchor (the "Пуск" button, screen pixels).
class StartMenuWindow {
public:
    // Opens the menu afresh (an open one is closed first) in the project of the view window,
    // merged with the common Start Menu folder; returns its first level.
    static frmMenu *open(StartMenuHost &host, const QRect &anchor, const QIcon &titlePicture = {});
    // A folder menu of the same kind over folder with its title row, for the side frame's
    // projects and archive menus: their rows carry the archive items, whose caption
    // ("Отправить в Архив" or "Восстановить из Архива") gives the direction. Without
    // archiveItems (the desktop's and the Start Menu's menus of the toolbar) the rows have none.
    // With below the level opens under anchor (the toolbar's buttons), else above it. The title
    // row shows titlePicture (the opener's button picture).
    static frmMenu *openFolderMenu(StartMenuHost &host, const QRect &anchor, const LevelSpec &spec,
                                   const QString &title, const QString &archiveCaption, bool archiveItems = true,
                                   bool below = false, const QIcon &titlePicture = {});
    // The first level in use, nullptr when closed.
    static frmMenu *current();
};

} // namespace StartMenu
