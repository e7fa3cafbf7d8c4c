#pragma once
// The shell's file operation: copy, move, delete and rename of lists of files and folders,
// on Windows paths, with the FOF flags the system uses.
//
// Sources may end in a mask ("C:\Temp\x\*.*"). Copies and moves take either one target per
// source (FOF_MULTIDESTFILES) or one target for all: an existing folder receives the sources,
// a single source is given the target's name, several sources go into the target folder (made
// when missing). A folder copied or moved onto an existing folder is merged into it.
//
// Nothing is lost on the way: a file is copied under a temporary name beside its target and
// renamed over it only when complete; a move across devices copies completely, synced with the
// target's folder, before the source goes. The bytes are copied in the kernel where the file
// systems allow it; permissions, times and the user's extended attributes go with them.
// Symbolic links are copied, moved and deleted as links, never followed. Byte totals are
// counted beforehand only when a progress handler is told them.
// Delete with FOF_ALLOWUNDO moves the objects to the freedesktop Trash of their device.

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class FileOperation {
public:
    enum Function : int { FO_MOVE = 1, FO_COPY = 2, FO_DELETE = 3, FO_RENAME = 4 };
    enum Flag : int {
        FOF_MULTIDESTFILES = 0x0001,
        FOF_SILENT = 0x0004,           // no progress reports
        FOF_RENAMEONCOLLISION = 0x0008,
        FOF_NOCONFIRMATION = 0x0010,   // every question answered "yes, for all"
        FOF_ALLOWUNDO = 0x0040,        // deletes go to the Trash
        FOF_FILESONLY = 0x0080,        // masks take files only
        FOF_NOCONFIRMMKDIR = 0x0200,
    };

    // A name clash at the target.
    struct Conflict {
        QString source;          // Windows paths
        QString target;
        bool sourceIsFolder = false;
        bool targetIsFolder = false;
    };
    enum class Answer { Replace, Skip, Rename, Cancel };
    struct Reply {
        Answer answer = Answer::Cancel;
        bool forAll = false;     // the same answer for the later clashes of this kind
        QString newName;         // for Rename: the new name; empty lets the engine choose one
    };
    using ConflictHandler = std::function<Reply(const Conflict &)>;

    // A yes/no question (delete confirmation, folder creation). True goes on.
    enum class Question { Delete, MakeFolder };
    using ConfirmHandler = std::function<bool(Question, const QStringList &paths, bool toTrash)>;

    struct Progress {
        qint64 bytesDone = 0;
        qint64 bytesTotal = 0;
        int itemsDone = 0;
        int itemsTotal = 0;
        QString current;         // Windows path of the object in work
        QString from;            // Windows folder of the source in work
        QString to;              // Windows folder it goes into (empty for a delete)
    };
    // Returns false to cancel the operation.
    using ProgressHandler = std::function<bool(const Progress &)>;

    enum class Outcome {
        Done,
        Skipped,          // the user chose to skip it
        Cancelled,        // the operation was cancelled before this object was done
        SourceMissing,
        Failed,
    };
    struct ItemResult {
        QString source;      // Windows path
        QString target;      // Windows path the object went to (empty for a delete)
        Outcome outcome = Outcome::Failed;
        QString message;     // why it failed
    };
    struct Result {
        int code = 0;        // 0 when every object was done or skipped; 1223 when cancelled
        bool aborted = false;
        QList<ItemResult> items;
        bool ok() const { return code == 0; }
    };

    FileOperation(Function function, QStringList from, QStringList to = {}, int flags = 0);

    // Handlers; without them questions go to the box layer (Boxes::MsgBox).
    void setConflictHandler(ConflictHandler handler) { m_conflict = std::move(handler); }
    void setConfirmHandler(ConfirmHandler handler) { m_confirm = std::move(handler); }
    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }
    // Asks a running operation to stop after the current block (safe from a progress handler
    // or from an event handler that runs while the progress handler yields).
    void cancel() { m_cancel = true; }

    [[nodiscard]] Result run();

    // The window an operation shows of its progress unless it asks for silence (FOF_SILENT): the
    // window layer installs its factory, and each run makes one. The window shows itself once the
    // operation has lasted a moment; update returns false once the user stopped the operation,
    // which then ends after the current object. Without a factory nothing is shown.
    class ProgressWindow {
    public:
        virtual ~ProgressWindow() = default;
        virtual bool update(const Progress &progress) = 0;
    };
    using ProgressWindowFactory = std::function<std::unique_ptr<ProgressWindow>(Function function, const QString &title)>;
    // Installs the factory; returns the previous one.
    static ProgressWindowFactory setProgressWindowFactory(ProgressWindowFactory factory);
    // The progress window's title for this run (SHFILEOPSTRUCT's lpszProgressTitle).
    void setProgressTitle(const QString &title) { m_title = title; }

    // A NUL-separated list (each path followed by NUL, the list closed by one more) to paths.
    static QStringList splitList(const QString &nulList);
    static QString joinList(const QStringList &paths);

private:
    struct Impl;
    Function m_function;
    QStringList m_from;
    QStringList m_to;
    int m_flags;
    ConflictHandler m_conflict;
    ConfirmHandler m_confirm;
    ProgressHandler m_progress;
    QString m_title;
    std::unique_ptr<ProgressWindow> m_window;
    std::atomic<bool> m_cancel{false};
};

// The request record of the shell's file operation, as callers fill it.
struct SHFILEOPSTRUCT {
    int wFunc = 0;
    QString pFrom;                 // NUL-separated Windows paths
    QString pTo;
    int fFlags = 0;
    bool fAnyOperationsAborted = false;
    QString lpszProgressTitle;
};

// Runs the request with the box layer for its questions; returns the result code (0 success).
int SHFileOperation(SHFILEOPSTRUCT &request);
