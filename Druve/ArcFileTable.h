#pragma once
// The directory of one archive file (ZIP, RAR 1.5-4.x, ARJ, CAB, also inside a
// self-extracting program): read straight from the file, sorted into a folder tree and
// shown folder by folder in a list view or a tree view. Paths are Windows paths.

#include "Druve/ArcEntry.h"
#include "Druve/ArcMembers.h"
#include "Druve/ArcViewControl.h"

#include <QObject>
#include <QString>

#include <functional>

class ArcInput;

class ArcFileTable : public QObject {
    Q_OBJECT

public:
    explicit ArcFileTable(QObject *parent = nullptr);
    ~ArcFileTable() override;

    // Folder shown, relative to the archive root ("" for the root).
    QString aPath() const { return m_aPath; }
    void setAPath(const QString &path) { m_aPath = path; }
    // True after a successful ReadList.
    bool IsArchive() const { return m_isArchive; }
    void setIsArchive(bool value) { m_isArchive = value; }
    // Images at the start of the list's image lists that belong to the caller.
    qint32 preDefinedIconsCount() const { return m_preDefinedIconsCount; }
    void setPreDefinedIconsCount(qint32 count) { m_preDefinedIconsCount = count; }
    // Title put before aPath in the status text after a folder is shown.
    QString Ftitle() const { return m_ftitle; }
    void setFtitle(const QString &title) { m_ftitle = title; }

    // Reads the directory of the archive file into the table and shows the folder aPath in
    // viewControl (a list view or a tree view). False on failure.
    bool ReadList(const QString &arcFilePath, ArcViewControl *viewControl);
    // Shows one folder; removes one trailing separator from the caller's variable.
    void CurrentDir(QString &aPath);
    void CurrentDir(const QString &aPath)
    {
        QString p = aPath;
        CurrentDir(p);
    }
    // Empties the table.
    void Clear();
    // Looks for an archive in the first 262144 bytes of a file: Offset is the 1-based
    // position of its signature (0: none), arctype its kind.
    void FindHeader(const QString &filePath, qint32 &offset, Archive &arctype);
    // Path of the archive file of the last successful ReadList.
    QString ArcFilePath() const { return m_arcFilePath; }
    Archive aType() const { return m_aType; }
    void setAType(Archive type) { m_aType = type; }
    // "zip", "rar", "arj", "cab"; "" for another value.
    static QString ExtFromArctype(Archive arctype);
    // Splits a path through an archive file into the file and the rest inside it.
    bool isArcComplexPath(const QString &complexPath, QString &arcFilePath, QString &aPath);

    // Read-only view of the table (entries 1..EntryCount()).
    int EntryCount() const { return m_members.count(); }
    ArcEntry entry(int index) const { return index >= 1 && index <= m_members.count() ? m_members.entry(index) : ArcEntry(); }

    // The files below an archive folder as a quoted list (' "a.txt" "b.txt"'); full paths
    // when fullPaths is true, else the last components. The shell's panels collect member
    // names with it.
    QString InsFold(const QString &path, bool fullPaths);
    // Called after a list display has filled the list, before the first column is fitted
    // (the shell gives the file items their extension icons there).
    void setListFilledHandler(std::function<void(ArcListView *)> handler) { m_listFilled = std::move(handler); }

signals:
    void StatusTextChange(const QString &text);
    void ProgressChange(quint8 progress, quint8 min, quint8 max);
    void ToolTipTextChange(const QString &text);
    void HideProgressbar();
    void Busy(bool isBusy);

private:
    enum class ReadResult { Ok, Fail, Fault };
    // Bytes searched for an archive inside a file: 16384 * 16.
    static constexpr qsizetype kSearchWindow = 262144;
    // 1-based position of the first ZIP local header at or after from (0-based) in the search
    // window, with 0 or 10 as the high byte of the version needed; 0 when none.
    static qint32 findZipHeader(const QByteArray &window, qsizetype from);

    bool BindViewControl(ArcViewControl *control);
    void setPointer(bool wait);
    bool failRead();

    ReadResult readZip(ArcInput &in);
    ReadResult readZipCentral(ArcInput &in, qint64 position);
    ReadResult readZipLocal(ArcInput &in, qint64 position);
    ReadResult readRar(ArcInput &in);
    ReadResult readArj(ArcInput &in);
    ReadResult readCab(ArcInput &in);
    void progressAt(qint64 position);
    // ProgressChange with 100 * part / whole, rounded halves to even; a fault beyond 255.
    void progressValue(qint64 part, qint64 whole);

    void ReorganizeList();
    void SortList();
    void BuildFolders();
    static QString NamePart(const QString &path, int start);
    int FindPathIndex(const QString &path, int lo, int hi) const;
    qint64 FolderSize(const QString &folderPath, int index, int &nextIndex);
    void InsertEntry(const ArcEntry &entry, int position);

    void lvwCurrentDir(QString &path);
    void tvwCurrentDir(QString &path);
    int commonStart(QString &path);
    static QString GenericIconKey(const QString &ext, const QString &key);

    QString m_aPath;
    bool m_isArchive = false;
    qint32 m_preDefinedIconsCount = 0;
    QString m_ftitle;
    Archive m_aType = Archive::zip;
    QString m_arcFilePath;

    ArcMembers m_members;        // the entry table, 1..n
    ArcListView *m_list = nullptr;
    ArcTreeView *m_tree = nullptr;
    ArcViewControl *m_pointerWindow = nullptr;
    int m_scanStart = 0;
    qint64 m_fileSize = 0;
    qint64 m_base = 0;           // archive start in the file
    std::function<void(ArcListView *)> m_listFilled;

    friend class ArcFileTableProbe;
};
