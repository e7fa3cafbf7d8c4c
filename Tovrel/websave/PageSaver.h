#pragma once
// Saving a shown page with its accompanying files into a folder, as a mirror of the site's
// addresses (see MirrorPath.h). Nothing is fetched from the network: every file is copied from
// the URL cache (what the browser loaded is there); the page itself, when the cache has no
// copy, is written from the document. The accompanying files are what the elements name in
// "src" and "background", what the link tags of the saved page name in "href", and what saved
// style sheets refer to; the pages' markup then has its links converted (RefConv.h), scripts and
// texts are kept as they came. The frames are saved the same way. "data:" and "javascript:"
// addresses are never saved as files, and an address that would lead out of the folder is
// refused.

#include "Tovrel/websave/PageDocument.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace WebSave {

// Where the saver reports while it works (the progress window, or nothing).
class SaveProgress {
public:
    virtual ~SaveProgress() = default;
    virtual void status(const QString &) {}
    virtual void file(const QString &) {}
    virtual void percent(int) {}
    // A progress text of its own and the bar's value (below 0: the bar hidden, as with no text).
    virtual void shown(const QString &, int value) { if (value >= 0) percent(value); }
    // Called now and then, so the windows stay responsive.
    virtual void pump() {}
};

struct SaveOutcome {
    QString savedPath;        // the page file (native); "" when the page could not be placed
    int filesSaved = 0;       // pages, frames and accompanying files written
    QStringList refused;      // addresses with no place inside the folder
    QStringList failed;    // addresses the cache has no copy of (not saved)
    QStringList frameLinks;   // frames kept as links (not readable)
    bool stopped = false;     // the user chose not to go on after a write error
};

class PageSaver {
public:
    explicit PageSaver(SaveProgress *progress = nullptr);
    ~PageSaver();
    PageSaver(const PageSaver &) = delete;
    PageSaver &operator=(const PageSaver &) = delete;

    // Saves doc below folder (native).
    SaveOutcome save(const PageDocument &doc, const QString &folder);

    // How a copy from the cache went.
    enum class Copy { Done, NoSource, WriteFailed };

private:
    void saveDocument(const PageDocument &doc, const QString &folder, SaveOutcome &out, int depth);
    // Copies each address from the cache to its mirror path; the paths of those written.
    QHash<QString, QString> copyAll(const QStringList &urls, const QString &folder, SaveOutcome &out, bool percent);
    QString cachedFile(const QString &url) const;
    // A copy from the cache into its part file, settled later.
    Copy copy(const QString &from, const QString &to);
    // The parts written so far synced together, then each renamed to its name whole and the
    // folders synced; the names that failed (their parts gone, no longer counted as saved).
    QSet<QString> settle();
    struct Unsettled {
        int fd = -1;
        QByteArray part;
        QString to;
    };
    static constexpr size_t kMaxUnsettled = 256;
    std::vector<Unsettled> m_unsettled;
    SaveOutcome *m_out = nullptr;  // the save under way
    // The folder of a file to write, made with its parents once in a save.
    void makeFolderOf(const QString &file);
    QSet<QString> m_written;  // mirror paths written by this save
    QSet<QString> m_folders;  // folders made (or found) by this save

    SaveProgress *m_progress;
    SaveProgress m_none;
    QHash<QString, QString> m_cache;  // address -> native file of its cache entry
};

// The accompanying addresses of a document: the "src" and "background" values of its elements,
// in document order; a value that repeats the last one taken of its kind is taken once.
QStringList accompanyingUrls(const PageDocument &doc);

} // namespace WebSave
