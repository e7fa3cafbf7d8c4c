/*
 * Offers one shared object for folder lookups, path and file-name handling, address decoding and
 * sorting. Getters that depend on the program folder call syncAppPath before they ask
 * QuentaSettings. Most path functions work on the text alone and never look at the disk;
 * GetPrjRelPath and IsInsArcPrjbyPath combine them with the project roots from the settings.
 */
#include "Quenta/cQuenta.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/QuentaSettings.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

cQuenta::cQuenta() = default;
cQuenta::~cQuenta() = default;

cQuenta &cQuenta::instance()
{
    // Made on the first call, which C++ guards against concurrent first callers. Its destructor
    // never runs, so calls made during shutdown still find the object.
    static cQuenta *the = new cQuenta;  // kept to the end of the process
    return *the;
}

QString cQuenta::AppPath() const
{
    return m_AppPath;
}

void cQuenta::setAppPath(const QString &value)
{
    m_AppPath = value;
}

// cOptions and cArcInfo set the same value in QuentaSettings. Without this call a getter could
// work from the folder they left there.
void cQuenta::syncAppPath() const
{
    QuentaSettings::setAppPath(m_AppPath);
}

// --- Folders -------------------------------------------------------------------------------

QString cQuenta::GetWindowsDirectory()
{
    syncAppPath();
    return QuentaSettings::GetWinDir();
}

QString cQuenta::GetSysDirectory()
{
    const QString name = QuentaSettings::systemFolder();
    if (name.isEmpty())
        return QStringLiteral("\\");
    return name.endsWith(u'\\') ? name : name + u'\\';
}

QString cQuenta::GetIniPath()
{
    syncAppPath();
    return QuentaSettings::GetIniFolder();
}

QString cQuenta::GetPrivatePath()
{
    syncAppPath();
    return QuentaSettings::GetPrivateFolder();
}

QString cQuenta::GetProjectsRoot()
{
    syncAppPath();
    return QuentaSettings::ReadProjectsRoot();
}

QString cQuenta::GetArchiveProjectsRoot()
{
    syncAppPath();
    return QuentaSettings::ReadArchiveRoot();
}

QString cQuenta::GetCurrentProjectFolder()
{
    // GetIniPath also syncs the program folder. Unlike cPath::CurrentProject, a missing key gives
    // an empty text here, not the projects root.
    try {
        const QString file = PathAndSlash(GetIniPath()) + QStringLiteral("Tovrel.ini");
        return QuentaSettings::profileString(QStringLiteral("Path"), QStringLiteral("CurrentProject"),
                                             QString(), file);
    } catch (const Vb::VbError &) {
        return {};
    }
}

// --- Paths and file names ------------------------------------------------------------------

QString cQuenta::PathAndSlash(const QString &Path)
{
    // An empty path stays empty; adding a backslash would turn it into the root of the current
    // drive.
    if (Path.isEmpty() || Path.endsWith(u'\\'))
        return Path;
    return Path + u'\\';
}

QString cQuenta::Ext_file(const QString &fn)
{
    // The last dot counts: "a.tar.gz" gives "gz" here and "a.tar" in file_name.
    const qsizetype k = fn.lastIndexOf(u'.');
    return k < 0 ? QString() : fn.mid(k + 1);
}

QString cQuenta::file_name(const QString &fn)
{
    const qsizetype k = fn.lastIndexOf(u'.');
    return k < 0 ? fn : fn.left(k);
}

QString cQuenta::GetdbResPath(const QString &FilePath)
{
    const qsizetype k = FilePath.lastIndexOf(u'.');
    if (k < 0)
        return FilePath;
    // "C:\a\base.mdb" becomes "C:\a\base~.mdb".
    return FilePath.left(k) + QStringLiteral("~.") + FilePath.mid(k + 1);
}

// May change the caller's string: for "C:\a\b\" it cuts Path to "C:\a\b" and returns "C:\a".
// "C:\a" gives "C:" without a backslash. A drive root comes back as it is, so a loop that climbs
// folders must stop when the result equals its input.
QString cQuenta::Dir_parent(QString &Path)
{
    if (Path.isEmpty())
        return {};
    if (Path.indexOf(u':') == 1 && Path.size() <= 3)
        return Path;
    if (Path.endsWith(u'\\'))
        Path.chop(1);
    const qsizetype k = Path.lastIndexOf(u'\\');
    return k < 0 ? QString() : Path.left(k);
}

QString cQuenta::FileTitle(const QString &Path)
{
    // Dir_parent may cut a closing backslash, so it gets a copy. For "C:\a\b.txt" the parent has 4
    // of 10 characters, and 10 - 4 - 1 = 5 leaves "b.txt".
    QString copy = Path;
    const QString parent = Dir_parent(copy);
    if (parent.isEmpty())
        return copy;
    // A drive root comes back unchanged from Dir_parent: the count is negative.
    return Vb::Right(copy, int(copy.size() - parent.size() - 1));
}

QString cQuenta::Rel_Path(const QString &Path, const QString &Root)
{
    if (Root.isEmpty())
        return Path;
    // n is the root's length without a closing backslash, and n + 1 skips the separator: "C:\Prj\"
    // gives 6, so "C:\Prj\a\b" yields "a\b". The path is cut by length and not compared with Root,
    // so it must lie under it.
    const qsizetype n = Root.size() - (Root.endsWith(u'\\') ? 1 : 0);
    if (Path.size() <= n)
        return {};
    return Path.mid(n + 1, Path.size() - n - 1);
}

QString cQuenta::GetPrjRelPath(const QString &Path)
{
    // The archive root is tried first, which matters when it lies inside the projects root.
    if (IsInsArcPrjbyPath(Path))
        return Rel_Path(Path, GetArchiveProjectsRoot());
    return Rel_Path(Path, GetProjectsRoot());
}

bool cQuenta::IsInsArcPrjbyPath(const QString &Path)
{
    // The closing backslashes keep "C:\Arc2" from matching the root "C:\Arc" and let the root
    // itself match.
    return Vb::TextStartsWith(PathAndSlash(Path), PathAndSlash(GetArchiveProjectsRoot()));
}

QString cQuenta::ParDir(const QString &Path)
{
    if (Path.isEmpty())
        return {};
    // Works on a copy, unlike Dir_parent, and gives an empty text for "C:\". A forward slash is
    // looked for only when no backslash is left.
    QString p = Path;
    if (p.endsWith(u'\\') || p.endsWith(u'/'))
        p.chop(1);
    qsizetype k = p.lastIndexOf(u'\\');
    if (k < 0)
        k = p.lastIndexOf(u'/');
    return k < 0 ? QString() : p.left(k);
}

QString cQuenta::SlashReverse(const QString &Path, bool Direction)
{
    QString out = Path;
    if (Direction)
        out.replace(u'\\', u'/');
    else
        out.replace(u'/', u'\\');
    return out;
}

qint16 cQuenta::ComparePath(const QString &Path1, const QString &Path2)
{
    // One closing slash is dropped and the rest unified, so "C:/a/" and "C:\a" compare equal.
    auto norm = [this](QString p) {
        if (p.endsWith(u'\\') || p.endsWith(u'/'))
            p.chop(1);
        return SlashReverse(p, false);
    };
    return qint16(Vb::TextCompare(norm(Path1), norm(Path2)));
}

QString cQuenta::ReplNotAllowedSymb(QString &txt)
{
    QString s = txt;
    s.replace(u'"', QStringLiteral("''"));
    for (char16_t c : {u'*', u'/', u'\\', u':'})
        s.replace(QChar(c), u' ');
    s.replace(u'?', u'&');
    for (char16_t c : {u'>', u'<', u'|'})
        s.replace(QChar(c), u' ');
    s.replace(u'\u00AB', QStringLiteral("''"));  // guillemets, 171 and 187 of code page 1251
    s.replace(u'\u00BB', QStringLiteral("''"));
    s.replace(u'\u2013', u'-');  // en and em dash, 150 and 151
    s.replace(u'\u2014', u'-');
    // Trimming comes last because replaced characters leave blanks at the ends: "*x*" becomes "x".
    // The caller's text is changed as well as returned.
    txt = Vb::Trim(s);
    return txt;
}

QString cQuenta::DecodeUrl(const QString &URL)
{
    // Each "%" and the two characters after it stand for one byte (their leading hexadecimal
    // digits; none gives 0). A run of escapes that is UTF-8 text with letters beyond ASCII (as
    // the browser engine writes addresses) reads as UTF-8; any other byte is a character of the
    // ANSI code page. What decoding gives is not decoded again.
    QString out;
    out.reserve(URL.size());
    qsizetype i = 0;
    const qsizetype n = URL.size();
    while (i < n) {
        if (URL[i] != u'%') {
            out += URL[i++];
            continue;
        }
        // The whole run is collected first, since one UTF-8 letter spans several escapes: "%D0%9F"
        // is a single letter.
        QByteArray bytes;
        while (i < n && URL[i] == u'%') {
            // Both characters after "%" must exist: "a%4" raises the error, while "%41" just fits.
            if (i + 2 >= n)
                Vb::raise(Vb::errInvalidProcedureCall);
            bytes += char(int(Vb::Val(QStringLiteral("&H") + URL.mid(i + 1, 2))) & 0xFF);
            i += 3;
        }
        bool wide = false;
        for (const char b : bytes)
            wide = wide || static_cast<unsigned char>(b) >= 0x80;
        // Stateless makes a sequence cut off at the end of the run an error, so a lone "%CF" falls
        // through to ansiChar. The decoder converts only when its result becomes a QString, so
        // hasError must be asked after that.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = wide ? QString(utf8(bytes)) : QString();
        if (wide && !utf8.hasError()) {
            out += text;
            continue;
        }
        for (const char b : bytes)
            out += CodePage::ansiChar(static_cast<unsigned char>(b));
    }
    return out;
}

QString cQuenta::Del_VbNull(const QString &Path)
{
    const qsizetype k = Path.indexOf(QChar(0));
    return k < 0 ? Path : Path.left(k);
}

double cQuenta::FileSize(const QString &FilePath)
{
    const QFileInfo fi(WinPath::toNative(FilePath));
    // A missing file and a folder give 0, the same as an empty file.
    if (!fi.exists() || fi.isDir())
        return 0;
    return double(fi.size());
}

bool cQuenta::IsURlFTP(const QString &URL)
{
    return Vb::TextStartsWith(Vb::Trim(URL), QStringLiteral("ftp://"));
}

QString cQuenta::ReadURLfromfile(const QString &FilePath)
{
    return QuentaSettings::profileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"),
                                         QString(), FilePath);
}

bool cQuenta::isFTPCloseFold(const QString &FilePath)
{
    // The extension is tested first, so other files are not read.
    if (!Vb::TextEquals(Ext_file(FilePath), QStringLiteral("url")))
        return false;
    return IsURlFTP(ReadURLfromfile(FilePath));
}

void cQuenta::QuickSort(QStringList &strArr)
{
    // Merge sort: n log n on any input and no deep recursion; same ascending text order.
    std::stable_sort(strArr.begin(), strArr.end(), [](const QString &a, const QString &b) {
        // The comparison must stay strict, as std::stable_sort requires; texts that compare equal
        // keep their order.
        return Vb::TextCompare(a, b) < 0;
    });
}
