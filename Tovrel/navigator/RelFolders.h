#pragma once
// RelFolders: the shell's reader and writer of the links between project folders (the hidden
// Relatives.dat of a folder, laid out as Quenta/Relatives.h tells) and their upkeep on both
// sides when project folders are deleted, renamed, moved or copied.
//
// A link's Path is relative to the projects root. A Path that is absolute or climbs with ".."
// resolves to no folder: links never reach outside the roots. Tree walks follow no directory
// link and stop at a fixed depth.

#include <QList>
#include <QString>

struct RelLink {
    QString Name;
    QString Path;
    bool Selected = false;   // in memory only: the links RelativesMoveLinks moves
    bool operator==(const RelLink &o) const { return Name == o.Name && Path == o.Path; }
};
using RelLinks = QList<RelLink>;   // positions 1..n map to indexes 0..n-1

class RelFolders {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    // projectsRoot: Windows path of the projects root (Form1.prj); archiveRoot: the archive of
    // finished projects, the other root links may live under (may be empty).
    explicit RelFolders(QString projectsRoot, QString archiveRoot = {});

    QString projectsRoot() const { return m_root; }
    // The key of a folder: its path relative to the projects root ("" outside the root).
    QString keyOf(const QString &folder) const;
    // The folder a link points to; "" when its Path leaves the roots or is not relative.
    QString resolve(const QString &linkPath) const;

    // Links of the folder's file; empty when missing or foreign. A damaged file shows its error
    // box and keeps the links read whole before the damage; ok (when given) becomes false then.
    RelLinks Relatives_Read(const QString &folder, bool *ok = nullptr) const;
    // Replaces the folder's file (a new file renamed over the old one); an empty list removes it.
    // False after an error box.
    bool Relatives_write(const QString &folder, const RelLinks &links) const;
    // Removes link index (1..n) from links and the folder's file; withMirror also removes its
    // mirror from the linked project. Other indexes change nothing.
    void DeleteRelative(const QString &folder, RelLinks &links, int index, bool withMirror) const;
    // First position (1-based) whose Path is path, whole components, case-insensitive; 0: none.
    static int FindRelativeIndexByPath(const RelLinks &links, const QString &path);
    // Before a folder is deleted: every link of it and of all folders below goes, with its mirror.
    void DeleteRelativesUnder(const QString &folder) const;
    // After the folder that stood at folder went (its tree now at walk, or nowhere): the mirrors
    // of its links and of the links of every folder below leave the linked projects.
    void RelativesDropAfterDelete(const QString &walk, const QString &folder) const;
    // Repoints the mirrors of the links of folder and every folder below to newFolder. It reads
    // the links from whichever of the two exists, so it is called after the rename succeeded.
    void RelativesFixAfterRename(const QString &folder, const QString &newFolder) const;
    // Moves the Selected links from fromFolder's file to toFolder's and repoints their mirrors.
    void RelativesMoveLinks(const RelLinks &links, const QString &fromFolder, const QString &toFolder) const;
    // For a copied tree: each project linked to a folder of the tree gets a second mirror, named
    // the first mirror's name + "_", pointing into the copy.
    void RelativesCopyLinks(const QString &sourceFolder, const QString &copyFolder) const;
    // Sorts positions low..high (1-based) by Name, case-insensitively.
    static void SortRelatives(int low, int high, RelLinks &links);

private:
    void deleteUnder(const QString &folder, int depth) const;
    void fixAfterRename(const QString &walk, const QString &folder, const QString &newFolder, int depth) const;
    void dropAfterDelete(const QString &walk, const QString &folder, int depth) const;
    void copyLinks(const QString &sourceFolder, const QString &copyFolder, int depth) const;

    QString m_root;
    QString m_archive;
};

// Sub-folder names of a folder (hidden ones included, directory links left out).
QStringList relSubFolders(const QString &folder);
