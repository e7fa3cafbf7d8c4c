#pragma once
// One level of a cascading folder menu without its window: the rows it lists (sub-folders of
// its folder merged with those of its further folders, the works of its work.lst, then the
// files its masks take), what each row stands for, and what the next deeper level opened from
// a row receives. Paths are Windows paths.

#include "Tovrel/panels/Works.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace StartMenu {

// What an opener hands a level.
struct LevelSpec {
    QString path;          // the folder listed
    QString altPath;       // "*"-joined: the first part ignored, the others merged into the level
    QString templ;         // comma-separated masks; empty: every file
    bool filesOnly = false;
    QString parPath;       // the folder whose work.lst holds the level's work ("" none)
    QString rootDir;       // the own folder of that work
    int indParW = 0;       // 1-based number of that work; 0 or less: none
    bool operator==(const LevelSpec &) const = default;
};

// One row: its shown name, the folder it was found in (0 the level's folder, k the k-th further
// folder) and its kind ("dir", "Work", "Root" the title row, else the file's extension).
struct Row {
    QString caption;
    int folder = 0;
    QString kind;
    bool operator==(const Row &) const = default;
};

// A name on disk with the folder it was found in, while the rows are gathered.
struct MenuEntry {
    QString Name;
    int FolderNumber = 0;
};
// Ascending by name, case ignored; equal names keep their order (the level's folder first).
void SortMenuEntries(QList<MenuEntry> &entries);

class MenuLevel {
public:
    explicit MenuLevel(LevelSpec spec);

    const LevelSpec &spec() const { return m_spec; }
    // The level's folder, without a trailing "\".
    QString path() const { return m_path; }
    QString templ() const { return m_templ; }
    const QStringList &altFolders() const { return m_alt; }
    const WorkList &works() const { return m_works; }
    const QList<Row> &rows() const { return m_rows; }
    int folderRowCount() const { return m_folderRows; }
    // The row before the first work row (-1 when there is no folder row).
    int iw0() const { return m_folderRows - 1; }
    // None of the level's folders exists (a files-only level never is gone).
    bool gone() const { return m_gone; }
    bool empty() const { return m_rows.isEmpty(); }

    // Appends the title row, which stands for the level's own folder.
    void addTitle(const QString &caption);
    // The row's work, nullptr for another row.
    const WorkEntry *workOf(int row) const;
    // Folder number k: the level's folder for 0, else further folder k; "" when there is none.
    QString folderOf(int number) const;
    // The folder or file behind the row (a file without its extension; a work's first folder;
    // the level's folder for the title row).
    QString rowPath(int row) const;
    // The object on disk: the row path, with "." and the extension for a file that has one.
    QString objectPath(int row) const;
    // The shortcut file of a ".lnk" row, "" for other rows.
    QString shortcutFile(int row) const;
    // The status-bar text of a row (shortcutTarget: the target of a shortcut row).
    QString statusText(int row, const QString &shortcutTarget = {}) const;
    // The level a row opens: a folder, a work, or a shortcut to an existing folder while the
    // level belongs to no project (shortcutTarget: its target); nullopt for other rows.
    std::optional<LevelSpec> childSpec(int row, const QString &shortcutTarget = {}) const;

    // The rows renamed or removed by the context commands.
    void setCaption(int row, const QString &caption);
    WorkList &worksRef() { return m_works; }

private:
    void build();

    LevelSpec m_spec;
    QString m_path;
    QString m_templ;
    QStringList m_alt;
    WorkList m_works;
    QList<Row> m_rows;
    int m_folderRows = 0;
    bool m_gone = false;
};

// The target of a ".lnk" file (Windows path), "" when it cannot be read.
QString ShortcutTarget(const QString &lnkFile);
// Whether a Windows path names an existing folder.
bool FolderExists(const QString &path);
bool FileExists(const QString &path);
// path + "\" unless it ends in one.
QString PathAndSlash(const QString &path);

} // namespace StartMenu
