#pragma once
// NewNameTable: the display-name tables (Newname.dat) of one or more folders, held in memory,
// with the file operations under display names. Members are listed in the order of their
// interface slots; keep that order.
//
// Newname.dat (hidden; little-endian; texts in code page 1251, one byte a character; a character
// 1251 lacks is written as "?"):
//   0  4  "WELK"
//   4  4  zero (reserved)
//   8  .. records, no count:
//         int32 L = characters of the four names + 7
//         int32 X = size of an extra block, written 0
//         WinName 0 WinExtension 0 NewName 0 NewExtension 0
//         int16 IconType
//         X bytes (skipped by the reader)
//         the byte 12
//
// Most members pass their errors (Vb::VbError) to the caller; DeleteFSO, DeleteSelected and
// CreateFolder show their own box, AddPath and CreateWinFolder fail silently.

#include "NewNameTable/WelkServices.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>

// Field selector of SetField.
enum NewNameFields : qint32 {
    WinName_ = 0,
    WinExtension_ = 1,
    NewName_ = 2,
    NewExtension_ = 3,
    IconType_ = 4,
    pathNumber_ = 5,
    Skipped_ = 6,
    Selected_ = 7,
};

// Kind of object; 3 is not a member.
enum NewNameIcon : qint32 {
    файл = 0,
    каталог = 1,
    FTP_каталог = 2,       // a ".url" file of an FTP address, shown as a folder
    Рабочий_каталог = 4,   // the folder of a work
};

// Answers of the name-clash dialog.
enum class FO_DLG_result : qint32 {
    Cancel = 0,
    Заменить = 1,
    Переименовать = 2,
    Дублировать_имя = 4,
    Пропустить = 8,
    Пропустить_все = 16,
    Заменить_все = 32,
    Дублировать_все = 64,
    Обновить = 128,
};

// One entry: an object's disk name and its display name.
struct NewNames {
    QString WinName;
    QString WinExtension;
    QString NewName;
    QString NewExtension;
    qint32 IconType = файл;
    qint32 pathNumber = 0;
    bool Skipped = false;     // dropped: not written, passed over by FindWinName
    bool Selected = false;    // marked for DeleteSelected; never written
    bool operator==(const NewNames &) const = default;
};

class NewNameTable {
public:
    static constexpr const char *FileName = "Newname.dat";

    NewNameTable();
    explicit NewNameTable(std::shared_ptr<WelkServices> services);

    NewNames Listitems(qint32 i) const;
    void SetListitem(qint32 i, const NewNames &ListItem);
    // Registers the folder and loads its Newname.dat; 0 when it has none (without Force) or
    // the file is foreign.
    qint32 AddPath(const QString &Path, bool Force = false);
    // Rewrites the folder's Newname.dat from its entries (a new file renamed over the old one).
    // An IconType outside 0..32767 raises error 6 and leaves the file as it was.
    void Save(qint32 pathNumber);
    void SaveAll();
    qint32 AddItem(const QString &WinName, const QString &WinExt, const QString &NewName, const QString &NewExt,
                   qint16 IconType, qint32 pathNumber);
    // Display name of a disk name, from ItemNumber + 1 on; Skipped entries count.
    bool FindNewName(const QString &WinName, const QString &WinExtension, qint16 pathNumber, qint16 IconType,
                     QString &NewName, QString &NewExtension, qint32 &ItemNumber) const;
    // Disk name of a display name (case counts), from startItemNumber + 1 on; Skipped pass.
    bool FindWinName(QString &WinName, QString &WinExtension, qint16 pathNumber, qint16 IconType,
                     const QString &NewName, const QString &NewExtension, qint32 &startItemNumber) const;
    qint32 FindItemNumber(const QString &NewName, const QString &NewExt, const QString &WinName,
                          const QString &WinExt, qint16 pathNumber, qint16 IconType) const;
    QString Path(qint32 i) const;
    // Path number, paths compared with a trailing backslash, ignoring case.
    qint32 FindNumberbyPath(const QString &Path) const;
    qint32 ListCount() const { return qint32(m_list.size()); }
    void SetField(qint32 i, NewNameFields f, const QVariant &Value);
    // Deletes one object (Shift 1: for good; otherwise to the Trash); true when it is gone.
    bool DeleteFSO(qint32 ItemNumber, const QString &FilePath = {}, qint16 Shift = 0);
    // Deletes strFiles (NUL-separated full paths) and every Selected entry; true when every
    // marked entry is gone.
    bool DeleteSelected(qint16 Shift = 0, const QString &strFiles = {});
    qint32 PathCount() const { return qint32(m_paths.size()); }
    // A new folder under a display name; WinName receives its disk name.
    bool CreateFolder(const QString &FolderName, qint32 pathNumber, QString &WinName,
                      const QString &ParentFolderPath = {});
    // A free disk name: "_" put in front until nothing of that name exists in the folder.
    void GenerateFSOName(qint32 pathNumber, const QString &FileName, const QString &FileExt,
                         QString &newFileName, QString &newFileExt, const QString &ParentFolderPath = {});
    // Is a display name taken in a folder.
    bool FSOExist(const QString &FileName, const QString &FileExt, qint32 pathNumber,
                  const QString &ParentFolderPath = {}, QString *WinName = nullptr, QString *WinExt = nullptr,
                  qint32 startItemNumber = 0, bool NewNamesOnly = false, NewNameIcon IconType = файл);
    bool FolderExist(const QString &FolderName, qint32 pathNumber, const QString &ParentFolderPath = {},
                     QString *WinName = nullptr, qint32 startItemNumber = 0, bool NewNamesOnly = false);
    bool FileExist(const QString &FileName, const QString &FileExt, qint32 pathNumber,
                   const QString &ParentFolderPath = {}, QString *WinName = nullptr, QString *WinExt = nullptr,
                   qint32 startItemNumber = 0, bool NewNamesOnly = false);
    // Settles a name clash with the user; true: go ahead with these names.
    bool CorrectNames(QString &FileName, QString &FileExtension, QString &WinName, QString &WinExtension,
                      NewNameIcon IconType, qint32 pathNumber, const QString &ParentFolderPath = {});
    void Clear();
    // Gives an object a new display name, renaming it on disk when its disk name must change.
    bool Rename(qint32 &ItemNumber, QString &Path, QString &WinName, QString &WinExt, QString &NewName,
                QString &NewExt);
    // Creates a folder with its missing parents; true when it was created now.
    bool CreateWinFolder(const QString &Path, QString *msgErr = nullptr);
    // Display name of a folder (a trailing backslash is removed from Path).
    QString GetFolderName(QString &Path);
    // Path number, paths compared as stored, ignoring case.
    qint32 GetPathNumber(const QString &Path) const;

    // --- beyond the interface ---------------------------------------------------------------
    // True when the load of this path stopped on a damaged record; the bytes from there on
    // are kept and written back after the entries, so nothing unread is ever dropped.
    bool LoadDamaged(qint32 pathNumber) const { return m_damaged.contains(pathNumber); }
    // Those bytes (empty when the load read the whole file).
    QByteArray DamagedBytes(qint32 pathNumber) const { return m_damaged.value(pathNumber); }
    // The record bytes of one entry as Newname.dat stores them.
    static QByteArray encodeRecord(const NewNames &entry);

private:
    void checkItem(qint32 i) const;
    void checkPath(qint32 i) const;
    void touch(qint32 pathNumber) { m_dirty.insert(pathNumber); }
    QString folderOf(qint32 pathNumber, const QString &ParentFolderPath) const;
    QString objectPath(const NewNames &entry) const;
    qint32 registerFolder(const QString &Path);
    FO_DLG_result AskNameClash(const QString &existing, const QString &displayName, FO_DLG_result defaultAnswer);
    bool shellDelete(const QStringList &paths, qint16 Shift);
    bool underProjectsRoot(const QString &path);

    std::shared_ptr<WelkServices> m_services;
    QStringList m_paths;
    QList<NewNames> m_list;
    QSet<qint32> m_dirty;                 // paths changed since they were loaded
    QHash<qint32, QByteArray> m_damaged;  // unread bytes of a load stopped on damage
};
