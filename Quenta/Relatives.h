#pragma once
// Relatives: the links of one project folder to other projects, kept in the folder's hidden
// file Relatives.dat, and the upkeep of the back links before a project folder is deleted,
// moved or copied. Members are listed in the order of their interface slots.
//
// Relatives.dat (little-endian; texts in code page 1251, one byte a character, no terminator):
//   0  4  "RLTV"
//   4  4  int32, written 0, ignored by readers
//   8  2  int16, written 12 (the header length), ignored by readers
//  10  2  int16 n, the number of links
//  12  .. n records: int16 length + bytes of Name, int16 length + bytes of Path
// A folder without links has no file; the file carries the Hidden attribute only.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class cQuenta;

// One link: the name shown and the linked project's folder relative to the projects root.
struct Relative {
    QString Name;
    QString Path;
    bool operator==(const Relative &) const = default;
};

class Relatives {
public:
    static constexpr const char *FileName = "Relatives.dat";

    Relatives();
    ~Relatives();
    Relatives(Relatives &&) noexcept;
    Relatives &operator=(Relatives &&) noexcept;

    // Program folder handed to cQuenta before the projects root is asked for.
    QString AppPath() const { return m_AppPath; }
    void setAppPath(const QString &value) { m_AppPath = value; }
    // The folder whose links are loaded (a full Windows path).
    QString Path() const { return m_Path; }
    // Loads the links of Folder. A missing or foreign file gives an empty list; a damaged one
    // shows its error and keeps the links read whole before the damage (see ReadFailed).
    void Read(const QString &Folder);
    qint32 ListCount() const { return qint32(m_List.size()); }
    // Orders the links by name, case-insensitively (equal names keep their order).
    void Sort();
    // Writes the list to the folder's file (new file, then renamed over the old one); an empty
    // list removes the file. Failures show their error box.
    void Save();
    // The number of the first link whose Path equals RelPath case-insensitively, 0 when none.
    qint32 FindRelativeByPath(const QString &RelPath) const;
    // The link with number ItemNumber (1..ListCount); other numbers raise Vb::VbError(9).
    Relative Listitems(qint32 ItemNumber) const;
    void setListitems(qint32 ItemNumber, const Relative &Item);
    // Removes a link and saves; with dualFlag the back link in the linked project goes first.
    void RemoveItem(qint32 ItemNumber, bool dualFlag);
    // Removes every link of the folder and its sub-folders on both sides.
    void BeforeDeleteFolder();
    // Points the back links of the folder and its sub-folders to NewPath.
    void BeforeMoveFolder(const QString &NewPath);
    // Adds back links (names ending in "_") for a copy of the folder at NewPath.
    void BeforeCopyFolder(const QString &NewPath);
    // Appends a link (not saved).
    void AddItem(const Relative &Item);

    // True when the last Read met a damaged file.
    bool ReadFailed() const { return m_ReadFailed; }
    // True when the last Read met a file of that name that is no links file.
    bool ReadForeign() const { return m_ReadForeign; }

    // The file image of a list, and its parser (throws Vb::VbError on a damaged image;
    // links read whole before the damage are left in *partial when given).
    static QByteArray Encode(const QList<Relative> &list);
    static QList<Relative> Decode(const QByteArray &bytes, QList<Relative> *partial = nullptr);

private:
    cQuenta &quenta() const;
    QString filePath() const;
    QString projectsRoot();
    // The folder a link names under the projects root; empty for a link that is absolute or
    // climbs out of the root, which no upkeep step follows.
    QString linkedFolder(const QString &root, const QString &relPath) const;
    // Names of the sub-folders, as the file system lists them (directory links left out).
    QStringList subFolderNames() const;
    // A Relatives object for another folder; it carries this object's AppPath on.
    Relatives child(const QString &Folder) const;
    static void removeFile(const QString &native);
    // Saves a linked project's list read by a folder operation, unless its file could not be
    // read whole or is no links file (its save would cut it short or delete it).
    void saveLinked();

    mutable std::unique_ptr<cQuenta> m_Quenta;

    QString m_AppPath;
    QString m_Path;
    QList<Relative> m_List;
    bool m_ReadFailed = false;
    bool m_ReadForeign = false;
};
