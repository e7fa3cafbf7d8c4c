#pragma once
// What the new-project commands need of the main window: its view folder, the current
// project, a re-listing of a panel that selects the new item, and the main window's own
// commands for the kinds it makes itself. The shell implements it over Form1; tests put a
// recording host in its place.

#include <QString>

namespace NewProject {

// The fourteen kinds of the chooser, numbered as its options.
enum Kind : int {
    None = 0,
    LinkExDoc = 1,   // "Ярлык существующего документа "
    LinkNewDoc = 2,  // "Ярлык нового документа"
    NewDoc = 3,      // "Новый документ"
    LinkApp = 4,     // "Ярлык Приложения"
    Url = 5,         // "Ссылка на ресурс в Интернете"
    Package = 6,     // "Пакет"
    Mail = 7,        // "Письмо"
    Pack = 8,        // "Пачка писем"
    Addr = 9,        // "Персона Адресной книги"
    Org = 10,        // "Организация"
    Folder = 11,     // "Составной проект"
    Work = 12,       // "Рабочий каталог"
    FtpWork = 13,    // "Удалённый Рабочий каталог"
    Relative = 14,   // "Родственный проект"
};

// How a panel is listed after a new object was written into its folder.
enum class Listing {
    Whole,                // the folder written to, every file ("*.*"), no work
    AsShown,              // what the panel showed, with its own template and work
    AsShownWithAltFolders // the same, with the panel's alternative folders
};

class Host {
public:
    virtual ~Host() = default;
    // Form1.Dir1.Path, a Windows path.
    virtual QString viewFolder() = 0;
    // The key CurrentProject of section Path of Tovrel.ini; "" when none is set.
    virtual QString currentProject() = 0;
    // Form1.Get_Path(panel).
    virtual QString panelFolder(int panel) { return panel == 1 ? viewFolder() : QString(); }
    // Lists the folder a new object was written to in the panel as how says, and selects the item
    // of that icon key and text (an empty key: any picture).
    virtual void relist(int panel, const QString &folder, const QString &iconKey, const QString &text, Listing how) = 0;
    // Fits the first column of the view window's list.
    virtual void fitColumns() {}
    // The main window's command for a kind it makes itself (letters, packs, persons,
    // organisations, packages, compound projects, works, remote works, relatives, the
    // simple-project window); false when the shell has no such command.
    virtual bool runKind(Kind kind) = 0;
    // Form1.Refresh_Cache: the cache panel re-listed.
    virtual void refreshCache() {}
    // The view window shows what no new project goes into (the inside of an archive, the web
    // cache, an FTP site, a letter pack).
    virtual bool viewTakesNoProject() { return false; }
};

} // namespace NewProject
