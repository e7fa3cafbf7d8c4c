#pragma once
// A place a panel shows other than a local folder (an FTP site, the browser cache): the panels
// hand the panel's own events and object commands to the source that shows it, and the source
// lists its rows into the panel. The program's start-up installs each source; a source that has
// no such command keeps the default, which does nothing.

#include "Quenta/panelFiltr.h"
#include "Tovrel/services/ShellNames.h"

#include <QString>
#include <QStringList>

namespace Forms {
class ListView;
class ListItem;
}

// What a source needs of the panels.
class PanelSourceHost {
public:
    virtual ~PanelSourceHost() = default;
    virtual Forms::ListView *panelList(int panel) const = 0;
    // The local folder a panel shows (Windows path), "" when none.
    virtual QString localFolder(int panel) const = 0;
    // Lists the panel's local folder again (after the source left it, or after a copy into it).
    virtual void relistLocal(int panel) = 0;
    // The same without the panel's alternative folders.
    virtual void relistLocalAlone(int panel) { relistLocal(panel); }
    // Whether the source shows the panel: the flags the other panel commands test.
    virtual void setShown(int panel, bool shown) = 0;
    virtual void statusText(const QString &text) = 0;
    virtual void setCaption(const QString &text) = 0;
    // The panel's filter (what it shows, its template), which a source's listing may follow;
    // nullptr when the panel has none.
    virtual const panelFiltr *panelFilter(int) const { return nullptr; }
    // A command of the main window a source's key gives, by its key: "Work" (the main
    // toolbar's button, its state kept), or a menu item's key ("mnuHTMLPrj", …).
    virtual void mainCommand(const QString &) {}
    // The panel shows a source without its folder's look: no picture, the system's colours.
    virtual void plainLook(int) {}
    // A source listed the panel: its column is fitted; the view window's main toolbar shows a
    // folder view (no project page, no web view).
    virtual void sourceListed(int) {}
    // The local folders of a place the view window shows (one line of a works list) are shown
    // in the right panel as a work's; false when the right panel shows a source of its own.
    virtual bool showLocalWork(const QString &) { return false; }
    // The local places of a panel beside its folder: its alternative path, its alternative
    // folders, and the template of its listing.
    virtual QString altPath(int) const { return {}; }
    virtual QStringList altFolders(int) const { return {}; }
    virtual QString localTemplate(int) const { return {}; }
    // Whether the right panel's frame is on screen.
    virtual bool rightPanelShown() const { return false; }
    // Whether the main window shows the shell offline (its toolbar's "Offline" button).
    virtual bool offlineShown() const { return false; }
    // The state of a source's connection ("Передача данных", …) where the main window shows it.
    virtual void connectionText(const QString &) {}
};

class PanelSource {
public:
    virtual ~PanelSource() = default;

    // A double-click, or Enter, on the panel's selected row.
    virtual void enter(int panel) = 0;
    // The keys of a panel the source shows; true when the key was taken.
    virtual bool keyDown(int panel, int &keyCode, int shift) = 0;
    // The refresh commands: the place is read anew and listed again.
    virtual void refresh(int panel) = 0;
    // The panel is taken by something else: the source lets its place go (a session ends).
    virtual void leave(int panel) = 0;
    // Whether the source holds the panel's place open now.
    virtual bool holds(int panel) const = 0;
    // The folder the panel shows, in the source's own terms (an FTP site's remote folder).
    virtual QString folder(int panel) const = 0;

    // Whether the source shows the places of an address ("ftp://host/folder").
    virtual bool opens(const QString &) const { return false; }
    // Opens the place an address names in the panel, or the place a file of the source's own
    // kind names (an FTP work's ".url"); false when it could not.
    virtual bool openAddress(int, const QString &) { return false; }
    virtual bool openFile(int, const QString &) { return false; }
    // The panel's filter changed: the place is listed again with this template.
    virtual void setTemplate(int, const QString &) {}
    // The panel's view changed: the place is listed again with pictures of the size now in use.
    virtual void viewChanged(int) {}
    // A command of the source's own item menu, by the item's key, on the active panel.
    virtual void menuCommand(const QString &) {}

    // The object commands on the panel's selection.
    virtual void copyIn(int, const QStringList &) {}
    virtual void rename(int) {}
    virtual void makeFolder(int) {}

    // The properties of a file of the source's own kind in a local folder; true when they were
    // changed.
    virtual bool fileProperties(const QString &, Forms::ListItem *, NameTable *) { return false; }
    // The properties of an Internet shortcut to the source's address listed as a file; true
    // when they were stored.
    virtual bool shortcutProperties(const QString &) { return false; }
    // Keeps what the panel shows as a file of the source's own kind in folder, beside the local
    // folder otherFolder of the other panel ("" when none); the file made, "" when none.
    virtual QString keepAsFile(int, const QString &, const QString &) { return {}; }
};

// The sources installed in the panels, found by an address they show ("ftp://…").
class PanelSources {
public:
    virtual ~PanelSources() = default;
    virtual PanelSource *sourceFor(const QString &address) const = 0;
};
