#pragma once
// "Сравнить папки" without the panels: the rows of the view window against the folders of the
// right panel, one level, by on-disk names and, for files, by the last-modified date and the
// size (files of one date but different sizes stay selected on both sides). The
// folders are read once each (names in any letter case, as the panels' names are); the answer
// is which rows of both lists stay selected as differences.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace FolderCompare {

// How a view-window row is compared, by its icon key.
enum class Kind { Never, Folder, FtpWork, File };
Kind kindOf(const QString &iconKey);
// "DirUp", "Root", "PTree": rows of no object, never selected on either side.
bool isPlaceRow(const QString &iconKey);
// The display-name table's kind code of a compared kind (file 0, folder 1, FTP work 2).
int kindCode(Kind kind);

// A view-window row.
struct LeftRow {
    QString iconKey;
    QString diskName;     // on-disk name without extension (the record's, else the row's text)
    QString diskExt;      // on-disk extension, "" for none
    QString folder;       // Windows path of the folder that holds the object
    QString displayName;  // the name it is listed under in the right panel
    QString displayExt;   // and its extension there ("" for none)
};

// A right-panel row.
struct RightRow {
    QString text;
    QString iconKey;
    QString type;  // the type column (the no-extension text counts as "")
};

// One folder read once: lower-case Windows name -> what the disk holds.
class FolderSnapshot {
public:
    struct Entry {
        bool folder = false;
        qint64 mtime = 0;  // seconds since the epoch
        qint64 size = 0;
    };
    explicit FolderSnapshot(const QString &windowsFolder);
    const Entry *find(const QString &windowsName) const;
    bool readable() const { return m_readable; }

private:
    QHash<QString, Entry> m_entries;
    bool m_readable = false;
};

struct Result {
    std::vector<char> leftSelected;
    std::vector<char> rightSelected;
    int leftCount = 0;
    int rightCount = 0;
    int firstLeft = -1;        // index of the first left difference, -1 none
    QStringList unreadable;    // "folder\name" of files whose date could not be read
};

// Compares; progress(done, total) after each view-window row.
Result compare(const std::vector<LeftRow> &left, const std::vector<RightRow> &right, const QStringList &rightFolders,
               const std::function<void(int, int)> &progress = {});

} // namespace FolderCompare
