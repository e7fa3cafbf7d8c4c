#pragma once
// The programs' help: Russian HTML pages in the data folder of the installation (InstallLayout),
// one folder per help book ("Tovrel", "Perivo", "Lomdex", "Sorvik"), one page per topic, the
// book's first page "index.htm". Every help command of the programs opens its topic here.

#include <QString>

#include <functional>

namespace HelpPages {

// The folder of a book for programs in appPath (both native).
QString bookFolder(const QString &appPath, const QString &book);
// The address ("file://…", with the topic's "#part") of a topic such as "Work.htm#Work_Prop":
// its page found without regard to letter case, the book's first page for a topic it lacks or
// for ""; "" when the book's folder is missing.
QString topicAddress(const QString &appPath, const QString &book, const QString &topic);
// Opens the topic in the browser (setBrowser); while a modal window is up, in a page window of
// that window's own, above it (setModalPage). "Файл справки не найден!" (information icon) when
// the book's folder is missing. False unless a browser took the page; with a context, a page no
// browser took is reported in the box "Ошибка в модуле " + context (critical icon).
bool Show(const QString &appPath, const QString &book, const QString &topic, const QString &context = {});

// The browser the shell installs (its own window or the browser of its settings). Without one a
// page goes to the other browser of the settings ([Web] browser 2 with browserPath), else to the
// desktop's browser.
void setBrowser(std::function<bool(const QString &address)> browser);

// What shows a page above the modal window that is up: true when it took the page, false when
// no modal window is up. The library's windows install it (windows/HelpWindows.h); without it
// every page goes to a browser.
void setModalPage(std::function<bool(const QString &address)> show);

} // namespace HelpPages
