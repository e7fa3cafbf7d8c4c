#pragma once
// Saving a shown page with its accompanying files into a folder, as a mirror of the site's
// addresses (see MirrorPath.h). The page comes from the URL cache when it is there, else it is
// written from the document; pictures, scripts, style sheets (with what they refer to), the
// files of the page's link tags and the frames are taken from the cache or downloaded through
// the internet layer (offline: from the cache only). Then the links of each saved page and
// style sheet lead to the saved copies. A frame of another origin that cannot be read stays a
// link to its address. "data:" and "javascript:" addresses are never saved as files, and an
// address that would lead out of the folder is refused.

#include "Tovrel/websave/PageDocument.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace WebSave {

// Where the saver reports while it works (the progress window, or nothing).
class SaveProgress {
public:
    virtual ~SaveProgress() = default;
    virtual void status(const QString &) {}
    virtual void file(const QString &) {}
    virtual void percent(int) {}
    // Called now and then, so the windows stay responsive.
    virtual void pump() {}
};

struct SaveOutcome {
    QString savedPath;        // the page file (native); "" when the page could not be placed
    int filesSaved = 0;       // pages, frames and accompanying files written
    QStringList refused;      // addresses with no place inside the folder
    QStringList failed;       // addresses neither cached nor downloaded
    QStringList frameLinks;   // frames kept as links (not readable)
    bool stopped = false;     // the user chose not to go on after a write error
};

class PageSaver {
public:
    explicit PageSaver(SaveProgress *progress = nullptr);

    // Saves doc below folder (native). Downloads run side by side, `parallel` at a time.
    SaveOutcome save(const PageDocument &doc, const QString &folder);
    int parallel = 6;
    // False while the browser shows no pictures: pictures come from the cache only, so a save
    // asks the network for nothing the page did not load.
    bool fetchPictures = true;

private:
    void saveDocument(const PageDocument &doc, const QString &folder, SaveOutcome &out, int depth);
    // Copies or downloads each address to its mirror path; the paths of those written.
    QHash<QString, QString> fetchAll(const QStringList &urls, const QString &folder, SaveOutcome &out);
    QString cachedFile(const QString &url) const;
    // Pages and their addresses, converted once every file of the save is there.
    QList<QPair<QString, QString>> m_toConvert;
    QSet<QString> m_written;  // mirror paths written by this save
    QSet<QString> m_pictures; // addresses the documents name as pictures
    bool isPicture(const QString &url) const;

    SaveProgress *m_progress;
    SaveProgress m_none;
    QHash<QString, QString> m_cache;  // address -> native file of its cache entry
    bool m_offline = false;
};

// The accompanying addresses of a document: "src" and "background" of its elements (frames
// left to the frames) and "href" of its link tags, each once, in document order.
QStringList accompanyingUrls(const PageDocument &doc);

} // namespace WebSave
