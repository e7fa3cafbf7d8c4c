#pragma once
// What the browser windows ask of the shell around them (the main window, the mail library,
// page saving). The shell's start-up installs its own; the fallback does the least.

#include <QImage>
#include <QString>

#include <memory>

namespace Web {

class frmWebBrowser;

class BrowserShell {
public:
    virtual ~BrowserShell() = default;
    // The suite's mail composer is in use (UseInternal of section Mail is 1 and the client is there).
    virtual bool internalMail() const { return false; }
    // A "mailto:" link: the composer on address and subject, or the desktop's mail program.
    virtual void compose(const QString &address, const QString &subject);
    virtual void mailDesktop(const QString &url);
    // A followed link to a file to fetch (an archive, a program): the shell's download window.
    virtual void download(const QString & /*url*/) {}
    // The main window is there (its commands below act).
    virtual bool mainWindowLoaded() const { return false; }
    // "CurPrj": the current composite project in the view window; "CurPath": the main window up.
    virtual void showCurrentProject() {}
    virtual void focusMainWindow() {}
    // The settings dialog on a tab; help on a topic.
    virtual void settings(int /*tab*/) {}
    virtual void help(const QString & /*topic*/) {}
    // The web-site archive folder (Windows path), "" without one.
    virtual QString archiveFolder() const { return {}; }
    // The view window's folder (Windows path) and its new shortcut to select, listed again.
    virtual QString viewFolder() const { return {}; }
    virtual void shortcutMade(const QString & /*folder*/, const QString & /*displayName*/) {}
    // The online state changed from a browser window: the main window's indicators follow.
    virtual void offlineChanged(bool /*offline*/) {}
    // Saving the shown page: kind -1 the Save button, 0 "Сохранить как", 1 into the archive.
    virtual void savePage(frmWebBrowser & /*window*/, int /*kind*/) {}
    // Every page a window has loaded is written into the URL cache, also one sent as no cache
    // may keep it, with its frames (WritetoIECacheForce of section Web).
    virtual bool forceCacheWrite() const { return false; }
    // The mail program's command line, tooltip and picture for the "mail" button ("" hides it;
    // a null picture keeps the built-in one).
    virtual QString mailCommand() const { return {}; }
    virtual QString mailToolTip() const { return {}; }
    virtual QImage mailIcon() const { return {}; }
    // The program's themed flag: the window's controls go to the themed drawing when it is set.
    virtual bool themed() const { return false; }
    // The 16-pixel icon of that number of the product's icon library (null without one).
    virtual QImage libraryIcon(int /*number*/) const { return {}; }
};

// Installs the shell's own (nullptr: the fallback again).
void setBrowserShell(std::unique_ptr<BrowserShell> shell);
bool browserShellInstalled();
BrowserShell &browserShell();

} // namespace Web
