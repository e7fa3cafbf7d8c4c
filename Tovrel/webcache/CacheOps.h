#pragma once
// What the cache view's commands do with the selected items, apart from any window: the
// addresses a delete removes, the plan of a save into a folder (every target inside that
// folder; an address that would lead out of it has no place), the save itself with the links
// of its pages leading to the files of the same save, and the forced write of a shown page
// into the cache.

#include "Tovrel/webcache/CacheLists.h"
#include "Tovrel/websave/PageDocument.h"
#include "Tovrel/websave/RefConv.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace WebCache {

// A selected item of a cache panel: its icon key and its Tag.
struct CacheItem {
    QString icon;
    int tag = 0;
};

// The addresses that deleting the items removes (a folder: every entry below it).
QStringList addressesToDelete(const CacheLists &lists, const QList<CacheItem> &items);
// Deletes them; the addresses that could not be deleted.
QStringList deleteAddresses(const QStringList &urls);

struct SaveStep {
    QString localFile;  // native
    QString url;
    QString target;     // native, inside the save folder
    bool page = false;  // its links are converted
    WebSave::LinkPlace place;  // where the page lies among the saved copies, for its links
};
struct SavePlan {
    QList<SaveStep> steps;
    QStringList refused;
};
// Below `base` (native): a folder item as a folder of its name with the layout of its addresses
// below it; a file item directly in base.
SavePlan savePlan(const CacheLists &lists, const QList<CacheItem> &items, const QString &base);
// Writes the plan, pages with their links converted; `progress` gets (step from 1, count,
// address). The number of files written.
int runSavePlan(const SavePlan &plan, const std::function<void(int, int, const QString &)> &progress = {});

// Puts the page and its frames into the cache where it holds none of them, from the markup of
// the document; only http and https pages. The addresses written.
QStringList ForceWriteToIECache(const WebSave::PageDocument &doc);
// The same after a question naming the pages the cache lacks (the copy is the browser's
// document, not what the server sent); nothing is asked or written when it lacks none.
QStringList ForceWriteToIECacheAsked(const WebSave::PageDocument &doc);

// "выполнено 38 %" for the third of eight: the share rounded half to even.
int roundedPercent(int step, int count);

} // namespace WebCache
