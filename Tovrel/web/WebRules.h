#pragma once
// The browser window's rules without windows: which addresses other programs may have opened,
// the address list after each navigation, the site icon's address, the progress and status
// texts, the search engines and the current project's web documents.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace WebRules {

// An address handed to the shell's service: http, https or ftp with a host, no blanks or
// control characters, not starting with "-". Local files, "file:" and programs are refused.
bool IsServiceAddress(const QString &address);

// The list of visited addresses (item 1 the most recent), each with its picture key.
struct AddressItem {
    QString text;
    QString icon;  // "HTML" or the site icon's address
};
class AddressList {
public:
    // A completed navigation to the decoded address: it moves to the top (exact comparison),
    // with the picture "HTML".
    void completed(const QString &address);
    // An address appended at the end without a picture (the window's start address).
    void append(const QString &address) { m_items.append({address, QString()}); }
    void setFirstIcon(const QString &key);
    const QList<AddressItem> &items() const { return m_items; }

private:
    QList<AddressItem> m_items;
};

// The site icon's address for a page at address: the first link whose rel is "shortcut icon"
// or "icon" (letter case ignored), made absolute against the address; without one the site's
// root followed by "favicon.ico" (when the address has a "/" at or after its 8th character).
// links holds (rel, href) in document order. "" when there is none.
QString IconCandidate(const QString &address, const QList<QPair<QString, QString>> &links);
// Site icons are fetched only over http and https.
bool IconAddressAllowed(const QString &address);
// How a site icon's local file is read by its extension: an icon, a picture, or not at all.
enum class IconFile { None, Icon, Picture };
IconFile IconFileKind(const QString &localFile);

// The progress bar and the "Size" panel for a progress of progress out of max.
struct Progress {
    bool visible = false;  // the bar is shown
    int value = 0;         // the bar's value (0..100)
    bool sizeChanged = false;
    QString size;          // the "Size" panel's text when sizeChanged
};
Progress ProgressOf(qint64 progress, qint64 max);

// The status text of a hovered link: a link into the web-site archive (archive folder as a
// Windows path, letter case ignored, "/" or "\" as separators) shows as "WebArchive://" and the
// rest of the link.
QString StatusText(const QString &text, const QString &archiveFolder);

// The built-in search engines, in menu order.
struct SearchEngine {
    const char *key;       // the button menu's key
    const char *caption;
    const char *picture;   // picture key of the built-in icon
    const char *favicon;   // the site icon's address
    const char *status;    // server root: the menu item's key, shown in the status bar
    const char *home;      // the start page opened
};
const QList<SearchEngine> &SearchEngines();
const SearchEngine *SearchEngineByKey(const QString &key);

// The web documents of a project folder (a Windows path) for the current-project menu: files
// matching "*.url", "*.*htm*", "*.php*", "*.asp*" in that order (a file two masks match comes
// twice), without hidden files and FTP shortcuts. Each entry has its full path and caption (the
// display name from the folder's table, else the name without its extension).
struct ProjectDocument {
    QString path;     // Windows path
    QString name;     // file name with its extension
    QString caption;
};
QList<ProjectDocument> ProjectDocuments(const QString &folder);
// What choosing or highlighting a document opens: the address of a shortcut (its extension "url"
// in any case), else the file itself.
QString DocumentTarget(const QString &path);
// The address a shortcut file names; "Ошибка чтения URL - файла" when it holds none.
QString ShortcutAddress(const QString &path);

// The local file (Windows path) of an address's URL cache entry, "" when it is not cached; with
// contentType, the type the entry was stored with.
QString CachedFile(const QString &address, QByteArray *contentType = nullptr);

// The content type a cached page is shown with: a page of text that names no charset (neither its
// type, a byte order mark nor a meta tag) gets the one its bytes are in when they tell it: UTF-8
// where they are valid UTF-8 beyond ASCII, windows-1251 or KOI8-R where its text outside the tags
// is mostly Cyrillic letters (KOI8-R where most are in its lower case and some in its capitals,
// else windows-1251). Otherwise the type as given.
QByteArray LabelledContentType(const QByteArray &contentType, QByteArrayView head);

// The charset a page from the network is shown again in, where the engine read it in the one
// named shown: the one LabelledContentType gives an HTML page that names none; "" when it names
// one, its bytes do not tell, the engine read it so or in another Cyrillic code page (UTF-8
// aside), or it has scripts, handlers in its tags included (they would run again).
QByteArray ShownCharset(const QByteArray &contentType, QByteArrayView bytes, const QByteArray &shown);

// An http or https address as the browser shows it from the URL cache while offline, and back
// (an empty address for one of another scheme).
QUrl OfflineUrl(const QUrl &online);
QUrl OnlineUrl(const QUrl &offline);
// An ftp address as the browser's engine loads it, and back (an empty address for another scheme).
QUrl EngineFtpUrl(const QUrl &ftp);
QUrl FtpUrl(const QUrl &engine);

// The browser's open dialog filter (the web pages, then every file).
QString OpenFilter();

} // namespace WebRules
