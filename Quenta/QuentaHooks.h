#pragma once
// What the settings dialog and the folder browser need of the libraries that link this one:
// the mail library and the address book (project links that follow a moved or deleted root
// folder, their database check, the mail settings window) and the display-name tables
// (Newname.dat). This library cannot link them, so the programs install them at start:
//
//     setRootMoveHandlers({...});                         // calls into Perivo and cAddressbook
//     setNameTableFactory([] { return std::make_unique<NameTableAdapter<NewNameTable>>(); });
//     registerQuentaDialogs();
//
// Without handlers the database steps are skipped; without a factory folders carry no
// display names (a plain folder maker stands in).

#include <QString>
#include <functional>
#include <memory>

// The database side of the settings dialog and the folder browser.
struct RootMoveHandlers {
    // Perivo.FolderMoved(old, new, old archive flag, new archive flag, letters, packs, rules).
    std::function<void(const QString &oldName, const QString &newName, bool oldArc, bool newArc)> mailFolderMoved;
    // cAddressbook.FolderMoved(projects, old, old archive flag, new, new archive flag).
    std::function<void(const QString &oldName, bool oldArc, const QString &newName, bool newArc)> addressFolderMoved;
    // cAddressbook.CorrectDB(cAddressbook.GetDatabasename()) with the program folder handed over.
    std::function<void(const QString &appPath)> correctAddressBook;
    // Perivo.CorrectDB(Perivo.GetDatabaseName()) with the program folder handed over.
    std::function<void(const QString &appPath)> correctMailDatabase;
    // Perivo.FolderDeleted(project key, archive flag, data controls, permanent).
    std::function<void(const QString &projectKey, bool arc, int permanent)> mailFolderDeleted;
    // Perivo.ChangeOptions(tab): the mail library's settings window, modal.
    std::function<void(const QString &appPath, int tab)> mailChangeOptions;
};
void setRootMoveHandlers(RootMoveHandlers handlers);
const RootMoveHandlers &rootMoveHandlers();

// One display-name table entry, as the dialogs use it.
struct QuentaNameEntry {
    QString WinName;
    QString WinExtension;
    QString NewName;
    QString NewExtension;
    qint32 IconType = 0;  // 0 file, 1 folder
    qint32 pathNumber = 0;
    bool Skipped = false;
};

// The display-name table object of one dialog call (the members of NewNameTable it uses).
class QuentaNameTable {
public:
    virtual ~QuentaNameTable() = default;
    virtual qint32 AddPath(const QString &path, bool force) = 0;
    virtual qint32 GetPathNumber(const QString &path) const = 0;
    virtual qint32 ListCount() const = 0;
    virtual QuentaNameEntry Listitems(qint32 item) const = 0;
    virtual void SetListitem(qint32 item, const QuentaNameEntry &entry) = 0;
    virtual qint32 AddItem(const QString &winName, const QString &winExt, const QString &newName,
                           const QString &newExt, qint32 iconType, qint32 pathNumber) = 0;
    virtual bool FindNewName(const QString &winName, const QString &winExt, qint32 pathNumber, qint32 iconType,
                             QString &newName, QString &newExt, qint32 &itemNumber) const = 0;
    virtual qint32 FindItemNumber(const QString &newName, const QString &newExt, const QString &winName,
                                  const QString &winExt, qint32 pathNumber, qint32 iconType) const = 0;
    virtual void Save(qint32 pathNumber) = 0;
    virtual bool CreateWinFolder(const QString &path, QString *message) = 0;
    virtual bool CreateFolder(const QString &folderName, qint32 pathNumber, QString &winName,
                              const QString &parentFolderPath) = 0;
    virtual bool DeleteFSO(qint32 itemNumber, const QString &filePath, qint32 shift) = 0;
};

using NameTableFactory = std::function<std::unique_ptr<QuentaNameTable>()>;
void setNameTableFactory(NameTableFactory factory);
// A new table object: the installed one, else the stand-in without tables.
std::unique_ptr<QuentaNameTable> makeNameTable();

// Wraps the display-name table class of the programs (compiled where that class is known).
template <class Table>
class NameTableAdapter : public QuentaNameTable {
public:
    Table &table() { return m_table; }
    qint32 AddPath(const QString &path, bool force) override { return m_table.AddPath(path, force); }
    qint32 GetPathNumber(const QString &path) const override { return m_table.GetPathNumber(path); }
    qint32 ListCount() const override { return m_table.ListCount(); }
    QuentaNameEntry Listitems(qint32 item) const override
    {
        const auto e = m_table.Listitems(item);
        return {e.WinName, e.WinExtension, e.NewName, e.NewExtension, qint32(e.IconType), qint32(e.pathNumber),
                e.Skipped};
    }
    void SetListitem(qint32 item, const QuentaNameEntry &entry) override
    {
        auto e = m_table.Listitems(item);
        e.WinName = entry.WinName;
        e.WinExtension = entry.WinExtension;
        e.NewName = entry.NewName;
        e.NewExtension = entry.NewExtension;
        e.IconType = decltype(e.IconType)(entry.IconType);
        e.pathNumber = decltype(e.pathNumber)(entry.pathNumber);
        e.Skipped = entry.Skipped;
        m_table.SetListitem(item, e);
    }
    qint32 AddItem(const QString &winName, const QString &winExt, const QString &newName, const QString &newExt,
                   qint32 iconType, qint32 pathNumber) override
    {
        return m_table.AddItem(winName, winExt, newName, newExt, qint16(iconType), pathNumber);
    }
    bool FindNewName(const QString &winName, const QString &winExt, qint32 pathNumber, qint32 iconType,
                     QString &newName, QString &newExt, qint32 &itemNumber) const override
    {
        return m_table.FindNewName(winName, winExt, qint16(pathNumber), qint16(iconType), newName, newExt,
                                   itemNumber);
    }
    qint32 FindItemNumber(const QString &newName, const QString &newExt, const QString &winName,
                          const QString &winExt, qint32 pathNumber, qint32 iconType) const override
    {
        return m_table.FindItemNumber(newName, newExt, winName, winExt, qint16(pathNumber), qint16(iconType));
    }
    void Save(qint32 pathNumber) override { m_table.Save(pathNumber); }
    bool CreateWinFolder(const QString &path, QString *message) override { return m_table.CreateWinFolder(path, message); }
    bool CreateFolder(const QString &folderName, qint32 pathNumber, QString &winName,
                      const QString &parentFolderPath) override
    {
        return m_table.CreateFolder(folderName, pathNumber, winName, parentFolderPath);
    }
    bool DeleteFSO(qint32 itemNumber, const QString &filePath, qint32 shift) override
    {
        return m_table.DeleteFSO(itemNumber, filePath, qint16(shift));
    }

private:
    Table m_table;
};
