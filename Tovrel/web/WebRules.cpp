#include "Tovrel/web/WebRules.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Html/HtmlEngine.h"
#include "Platform/Internet/UrlCache.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelListing.h"

#include <QFileInfo>
#include <QByteArrayView>
#include <QLocale>
#include <QUrl>

#include <algorithm>

namespace WebRules {

bool IsServiceAddress(const QString &address)
{
    if (address.isEmpty() || address.startsWith(u'-'))
        return false;
    for (const QChar c : address)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c.isSpace())
            return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")) &&
           !url.host().isEmpty();
}

void AddressList::completed(const QString &address)
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).text == address) {
            m_items.removeAt(i);
            break;
        }
    m_items.prepend({address, QStringLiteral("HTML")});
}

void AddressList::setFirstIcon(const QString &key)
{
    if (!m_items.isEmpty())
        m_items.first().icon = key;
}

QString IconCandidate(const QString &address, const QList<QPair<QString, QString>> &links)
{
    for (const auto &link : links) {
        const QString rel = link.first.toLower();
        if (rel != QLatin1String("shortcut icon") && rel != QLatin1String("icon"))
            continue;
        const QUrl base(address);
        const QUrl combined = base.resolved(QUrl(link.second.trimmed()));
        return combined.isValid() && !combined.isEmpty() ? combined.toString(QUrl::FullyEncoded) : link.second;
    }
    const qsizetype slash = address.indexOf(u'/', 7);
    if (slash < 0)
        return {};
    return address.left(slash + 1) + QStringLiteral("favicon.ico");
}

bool IconAddressAllowed(const QString &address)
{
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

IconFile IconFileKind(const QString &localFile)
{
    const QString ext = cQuenta::instance().Ext_file(localFile).toLower();
    if (ext == QLatin1String("ico"))
        return IconFile::Icon;
    for (const char *e : {"jpg", "jpeg", "png", "gif", "bmp"})
        if (ext == QLatin1String(e))
            return IconFile::Picture;
    return IconFile::None;
}

Progress ProgressOf(qint64 progress, qint64 max)
{
    Progress p;
    if (progress <= 0 || max == 0)
        return p;
    p.visible = true;
    const double percent = double(progress) * 100.0 / double(max);
    p.sizeChanged = true;
    if (percent <= 100) {
        p.value = int(percent);
        p.size = QLocale().toString(percent, 'g', 15) + QStringLiteral(" %");
    } else {
        p.value = 100;
        p.size = QStringLiteral("100 %");
    }
    if (p.value == 100)
        p.visible = false;
    return p;
}

QString StatusText(const QString &text, const QString &archiveFolder)
{
    if (archiveFolder.isEmpty())
        return text;
    cQuenta &q = cQuenta::instance();
    // The archive as the link names it: its Windows form with "/", or its native path.
    QString native = WinPath::toNative(archiveFolder);
    if (!native.endsWith(u'/'))
        native += u'/';
    const QStringList forms = {q.PathAndSlash(archiveFolder).replace(u'\\', u'/'), native};
    for (const QString &f : forms) {
        const qsizetype at = text.indexOf(f, 0, Qt::CaseInsensitive);
        if (at >= 0)
            return QStringLiteral("WebArchive://") + text.mid(at + f.size());
    }
    return text;
}

const QList<SearchEngine> &SearchEngines()
{
    static const QList<SearchEngine> engines = {
        {"Rambler", "Rambler", "Rambler", "https://www.rambler.ru/favicon.ico", "https://www.rambler.ru/",
         "https://www.rambler.ru/"},
        {"Yandex", "Yandex", "Yandex", "https://yandex.ru/favicon.ico", "https://yandex.ru/", "https://yandex.ru/"},
        {"Aport", "Aport", "Aport", "https://www.aport.ru/favicon.ico", "https://www.aport.ru/",
         "https://www.aport.ru/"},
        {"Yahoo", "Yahoo", "Yahoo", "https://search.yahoo.com/favicon.ico", "https://search.yahoo.com/",
         "https://search.yahoo.com/"},
        {"FTP", "FileSearch", "Filesearch", "https://www.filesearching.com/favicon.ico",
         "https://www.filesearching.com/", "https://www.filesearching.com/"},
        {"Alltheweb", "Alltheweb", "Alltheweb", "https://www.alltheweb.com/favicon.ico", "https://www.alltheweb.com/",
         "https://www.alltheweb.com/"},
        {"Google", "Google", "Google", "https://www.google.com/favicon.ico", "https://www.google.com/",
         "https://www.google.com/"},
    };
    return engines;
}

const SearchEngine *SearchEngineByKey(const QString &key)
{
    for (const SearchEngine &e : SearchEngines())
        if (key == QLatin1String(e.key))
            return &e;
    return nullptr;
}

QString ShortcutAddress(const QString &path)
{
    return PanelListing::ReadUrlFile(path);
}

QList<ProjectDocument> ProjectDocuments(const QString &folder)
{
    QList<ProjectDocument> out;
    if (folder.isEmpty() || !QFileInfo(WinPath::toNative(folder)).isDir())
        return out;
    cQuenta &q = cQuenta::instance();
    QStringList files;
    QString masks = QStringLiteral("*.url,*.*htm*,*.php*,*.asp*");
    const qint32 n = ShellHelpers::List_Files(files, folder, masks, false);
    for (qint32 i = 1; i < n && i < files.size(); ++i) {
        const QString name = files.at(i);
        const QString path = q.PathAndSlash(folder) + name;
        if (q.IsURlFTP(ShortcutAddress(path)))
            continue;
        QString newName, newExtension;
        qint32 iconType = 0;
        const QString caption = ShellNames::nnLookupInFolder(folder, q.file_name(name), q.Ext_file(name), newName,
                                                             newExtension, iconType)
                                    ? newName
                                    : q.file_name(name);
        out.append({path, name, caption});
    }
    return out;
}

QString DocumentTarget(const QString &path)
{
    if (cQuenta::instance().Ext_file(path).toLower() == QLatin1String("url"))
        return ShortcutAddress(path);
    return path;
}

QString CachedFile(const QString &address, QByteArray *contentType)
{
    WinInet::INTERNET_CACHE_ENTRY_INFO info;
    WinInet::DWORD size = 1u << 30;
    if (!WinInet::GetUrlCacheEntryInfo(address, &info, &size))
        return {};
    if (contentType) {
        contentType->clear();
        for (const QString &line : info.lpHeaderInfo.split(QStringLiteral("\r\n")))
            if (line.startsWith(QLatin1String("Content-Type:"), Qt::CaseInsensitive))
                *contentType = line.mid(13).trimmed().toLatin1();
    }
    return info.lpszLocalFileName;
}

namespace {

// Valid UTF-8 with a character beyond ASCII, also where the bytes end inside the last character.
bool validUtf8(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return true;
    qsizetype end = bytes.size();
    for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(bytes[end - 1]) & 0xC0) == 0x80; ++k)
        --end;
    if (end == 0 || static_cast<unsigned char>(bytes[end - 1]) < 0xC0)
        return false;
    const QByteArrayView whole = bytes.first(end - 1);
    return whole.isValidUtf8() &&
           std::any_of(whole.begin(), whole.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

QByteArray LabelledContentType(const QByteArray &contentType, QByteArrayView head)
{
    const QByteArray type = contentType.trimmed().toLower();
    const QByteArray mime = type.split(';').first().trimmed();
    if ((mime != "text/html" && mime != "text/plain") || type.contains("charset"))
        return contentType;
    if (head.startsWith("\xEF\xBB\xBF") || head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return contentType;
    const bool html = mime == "text/html";
    if (html && head.first(std::min<qsizetype>(head.size(), 1024)).toByteArray().toLower().contains("charset"))
        return contentType;
    const QByteArray base = contentType.trimmed().isEmpty() ? mime : contentType.trimmed();
    // The letters of the text: what stands outside the tags of a page.
    qsizetype ascii = 0, high = 0, cyrillic = 0, belowE0 = 0, fromE0 = 0;
    bool inTag = false;
    for (const char ch : head) {
        const auto c = static_cast<unsigned char>(ch);
        if (html && c == '<')
            inTag = true;
        else if (html && c == '>')
            inTag = false;
        else if (inTag)
            continue;
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            ++ascii;
        else if (c >= 0x80) {
            ++high;
            if (c >= 0xC0) {
                ++cyrillic;
                ++(c < 0xE0 ? belowE0 : fromE0);
            } else if (c == 0xA8 || c == 0xB8 || c == 0xA3 || c == 0xB3) {  // Ё ё in either
                ++cyrillic;
            }
        }
    }
    if (high == 0)
        return contentType;
    if (validUtf8(head))
        return base + "; charset=utf-8";
    // Mostly lower-case letters: windows-1251 has them at 0xE0-0xFF, KOI8-R at 0xC0-0xDF. Letters
    // of one case alone (a title in capitals) tell neither: windows-1251, the system's own.
    if (cyrillic * 10 >= high * 9 && high > ascii)
        return base + (belowE0 > fromE0 && fromE0 > 0 ? "; charset=koi8-r" : "; charset=windows-1251");
    return contentType;
}

namespace {

bool letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A script element or a handler attribute ("on" and letters, then "=") in one of the tags; one
// pass, each tag read up to its ">".
bool scripted(QByteArrayView bytes)
{
    qsizetype open = 0;
    while ((open = bytes.indexOf('<', open)) >= 0) {
        const qsizetype close = bytes.indexOf('>', open + 1);
        QByteArray tag = bytes.sliced(open + 1, (close < 0 ? bytes.size() : close) - open - 1).toByteArray().toLower();
        for (const char space : {'\t', '\n', '\r', '\f'})
            tag.replace(space, ' ');
        if (tag.startsWith("script") && (tag.size() == 6 || !letter(tag[6])))
            return true;
        for (qsizetype at = tag.indexOf(" on"); at >= 0; at = tag.indexOf(" on", at + 1)) {
            qsizetype end = at + 3;
            while (end < tag.size() && letter(tag[end]))
                ++end;
            const qsizetype name = end;
            while (end < tag.size() && tag[end] == ' ')
                ++end;
            if (name > at + 3 && end < tag.size() && tag[end] == '=')
                return true;
        }
        if (close < 0)
            break;
        open = close + 1;
    }
    return false;
}

} // namespace

QByteArray ShownCharset(const QByteArray &contentType, QByteArrayView bytes, const QByteArray &shown)
{
    // The engine's own choice among the Cyrillic code pages weighs more letters than their case.
    static const QByteArrayList cyrillicPages{"windows-1251", "koi8-r", "koi8-u", "ibm866", "iso-8859-5", "x-mac-cyrillic"};
    constexpr qsizetype kHead = 64 * 1024;
    if (contentType.split(';').first().trimmed().toLower() != "text/html")
        return {};
    const QByteArray labelled = LabelledContentType(contentType, bytes.first(std::min(bytes.size(), kHead)));
    const qsizetype at = labelled.lastIndexOf("charset=");
    if (labelled == contentType || at < 0 || scripted(bytes))
        return {};
    const QByteArray charset = labelled.mid(at + 8).trimmed();
    const QByteArray engine = shown.trimmed().toLower();
    if (charset == engine || (charset != "utf-8" && cyrillicPages.contains(engine)))
        return {};
    return charset;
}

namespace {
const std::pair<QLatin1String, QLatin1String> kOfflineSchemes[] = {
    {QLatin1String("http"), QLatin1String(Html::kOfflineHttpScheme)},
    {QLatin1String("https"), QLatin1String(Html::kOfflineHttpsScheme)}};

QUrl withScheme(QUrl url, bool toOffline)
{
    const QString scheme = url.scheme().toLower();
    for (const auto &s : kOfflineSchemes)
        if (scheme == (toOffline ? s.first : s.second)) {
            url.setScheme(toOffline ? s.second : s.first);
            return url;
        }
    return {};
}
} // namespace

QUrl OfflineUrl(const QUrl &online) { return withScheme(online, true); }

QUrl OnlineUrl(const QUrl &offline) { return withScheme(offline, false); }

QUrl EngineFtpUrl(const QUrl &address)
{
    QUrl ftp = address;
    if (ftp.scheme().compare(QLatin1String("ftp"), Qt::CaseInsensitive) != 0)
        return {};
    ftp.setScheme(QLatin1String(Html::kFtpScheme));
    return ftp;
}

QUrl FtpUrl(const QUrl &address)
{
    QUrl engine = address;
    if (engine.scheme().compare(QLatin1String(Html::kFtpScheme), Qt::CaseInsensitive) != 0)
        return {};
    engine.setScheme(QStringLiteral("ftp"));
    return engine;
}

QString OpenFilter()
{
    return QStringLiteral("HTML - страницы (*.htm;*.html; *.phtml; *.shtml ; *.url ; *.php ; *asp)|"
                          "*.htm;*.html;*.phtml;*.shtml;*.url;*.php;*.asp|Все файлы (*.*)|*.*");
}

} // namespace WebRules
