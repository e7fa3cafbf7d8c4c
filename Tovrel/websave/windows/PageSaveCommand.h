#pragma once
// Saving the shown page from the browser window: the page with its files into a folder the
// user picks (mode 0) or into the web-site archive (mode 1), and an Internet shortcut to the
// saved copy under the name the user typed, in the picked folder; the panel that shows that
// folder is listed again with the shortcut selected.

#include "Tovrel/websave/PageDocument.h"

#include <QString>

#include <memory>

class PanelCommandHost;
class QWidget;

namespace WebSave {

// What the command needs of the browser window.
class PageSaveHost {
public:
    virtual ~PageSaveHost() = default;
    virtual QString address() const = 0;
    // The page's title, else the window's caption, else the decoded address's name.
    virtual QString defaultName() const = 0;
    // The shown document, read now (nullptr when the page gave none).
    virtual std::shared_ptr<PageDocument> document() = 0;
    // The site's icon file for the shortcut ("" for none).
    virtual QString iconFile() const { return {}; }
    virtual QWidget *window() const = 0;
    virtual void statusText(const QString &text) = 0;
};

struct PageSaveResult {
    QString savedPath;  // native
    QString shortcut;   // Windows path of the shortcut written, "" when none
};

// The menu items "Save_as(1)" (mode 0) and "SaveWEB" (mode 1). Nothing happens for an address
// other than http or https, or when the dialog is cancelled. shell: the main window and its
// panels.
PageSaveResult SaveFile1(PanelCommandHost &shell, PageSaveHost &host, int mode);

} // namespace WebSave
