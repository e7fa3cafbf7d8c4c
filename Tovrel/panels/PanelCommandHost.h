#pragma once
// What the commands of the shell's areas (the service tools, the archive of finished projects,
// the cache view, the page save) need of the main window and its panels. The main window
// implements it (Form1::commandHost) and hands it to each area at start-up, so that no area
// reaches up into the window it is shown in.

#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/services/ShellHelpers.h"

#include <QString>

#include <functional>

struct PanelState;
struct ShellState;

namespace Forms {
class Form;
class ImageList;
class ListView;
class Panel;
class ProgressBar;
class StatusBar;
} // namespace Forms

class PanelCommandHost : public PanelSources {
public:
    // ---- The main window ----
    // The window the commands' windows belong to (its cursor, caption, place).
    virtual Forms::Form *window() const = 0;
    virtual QString appPath() const = 0;
    virtual ShellState &state() const = 0;
    // The panel the commands act on (1..4; 0 before any was active).
    virtual int activePanel() const = 0;
    virtual void setActivePanel(int panel) = 0;
    // Whether the right panel's frame is on screen.
    virtual bool rightPanelShown() const = 0;
    // The status text the panel keeps for its "Status" field.
    virtual QString panelStatusText(int panel) const = 0;
    // A main-toolbar button pressed or released, kept for the toolbar's next click.
    virtual void setToolbarValue(const QString &key, bool pressed) = 0;
    // The settings window on one of its tabs.
    virtual void appProp(int tab) = 0;
    // The user menu made again from the settings.
    virtual void createUserMenu() = 0;

    // ---- Commands behind menu items, by the item's key ----
    // The main menus' items (and the shortcuts that run them).
    virtual void setMenuCommand(const QString &key, std::function<void()> command) = 0;
    virtual std::function<void()> menuCommand(const QString &key) const = 0;
    // The panels' context menu's items.
    virtual void setItemCommand(const QString &key, std::function<void()> command) = 0;
    // The navigation history's key (Alt+H).
    virtual void setHistoryCommand(std::function<void()> command) = 0;
    // The caption of a main-menu item (by name) and of a context-menu item (by key).
    virtual void setMenuCaption(const QString &key, const QString &caption) = 0;
    virtual void setItemCaption(const QString &key, const QString &caption) = 0;

    // ---- The panels (1..4) ----
    virtual PanelState &panelState(int panel) = 0;
    virtual Forms::ListView *list(int panel) const = 0;
    // Non-zero while the panel shows an archive.
    virtual qint16 arcFlag(int panel) const = 0;
    // The folder the panel lists (Windows path).
    virtual QString path(int panel) const = 0;
    // The works of the work.lst read last.
    virtual WorkList &works() = 0;
    // Lists panel 1 or 4 afresh (work: 1-based number, 0 the folder itself).
    virtual int navigate(const QString &path, const QString &tmpl, int panel, int work, const QString &altPath,
                         const ShellHelpers::PathCollection &altFolders) = 0;
    // Lists the application cache panel at a folder.
    virtual int navigateCache(const QString &path) = 0;
    // Lists the panel again at its own place; selects the panel's ".." row.
    virtual void selectNavigate(int panel) = 0;
    virtual void findTwoDots(int panel) = 0;
    // The panel leaves what it shows besides a local folder; true when that was the cache view.
    virtual bool leaveSource(int panel) = 0;
    // The active panel's "Обновить".
    virtual void refreshActive() = 0;
    // The panel goes to the history step set in the state.
    virtual void executeHistory(int panel) = 0;
    // The panel's own events, as a user's click, double click or key gives them.
    virtual void panelClick(int panel) = 0;
    virtual void panelDblClick(int panel) = 0;
    virtual void panelKeyDown(int panel, int &keyCode, int &shift) = 0;
    // Selects the row of a name and type ("" a file without extension; tableIndex -1 any
    // display-name record); its row, 0 when none.
    virtual int selectItemByNameAndType(Forms::ListView *lv, const QString &name, const QString &type,
                                        qint32 tableIndex) const = 0;

    // ---- The status bar and the progress ----
    virtual Forms::StatusBar *statusBar() const = 0;
    // A field of the status bar by key ("Status", "Command", "Size"), nullptr when none.
    virtual Forms::Panel *statusPanel(const QString &key) const = 0;
    virtual void setStatusText(const QString &key, const QString &text) = 0;
    virtual Forms::ProgressBar *progressBar() const = 0;
    // The progress of a step in the status bar; hidden again with the fields' texts back.
    virtual void showProgress(const QString &step, double value, double max) = 0;
    virtual void hideProgress() = 0;

    // ---- Pictures ----
    virtual Forms::ImageList *smallImages(int panel) const = 0;
    virtual Forms::ImageList *largeImages(int panel) const = 0;
    // The extension cache the panels share (32 or 16 px).
    virtual Forms::ImageList *extensionImages(bool large) const = 0;
    virtual void iconSize(int panel, bool &large, bool &small) const = 0;
    virtual void updateIcons(int panel, bool showSmall, bool showLarge, int start) = 0;
    // The panel's file pictures go; its lists start again from the kind pictures.
    virtual void removeFileImages(int panel) = 0;
    // The program's themed flag.
    virtual bool themed() const = 0;
    // The panel without its folder's look: no background picture, the system's colours.
    virtual void dropFolderLook(int panel) = 0;
    virtual void setPanelImageLists(int panel) = 0;

    // ---- The display-name table of a panel ----
    virtual qint32 nnCount(int panel) const = 0;
    // Record i (1-based).
    virtual QString nnWinName(int panel, qint32 i) const = 0;
    virtual QString nnWinExtension(int panel, qint32 i) const = 0;
    virtual bool nnFindNewName(int panel, const QString &winName, const QString &winExtension, qint32 pathNumber,
                               qint32 iconType, QString &newName, QString &newExtension, qint32 &index) const = 0;
};
