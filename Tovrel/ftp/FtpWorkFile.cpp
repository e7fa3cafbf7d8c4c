/*
 * Stores an FTP work in an ini-style file and converts between an ftp address and its parts.
 * WriteFtpWorkProps and ReadFtpWorkProps share the section and key names, and the password passes
 * through EncodeFtpPassword on the way out and DecodeFtpPassword on the way in, under the method
 * number saved beside it. The address lies in a section of its own, which readAddress reads
 * separately. A key renamed on one side only would make the reader fall back to its default.
 */
#include "Tovrel/ftp/FtpWorkFile.h"

#include "Platform/Core/Vb.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"

namespace FtpWork {

namespace {

const QString kSection = QStringLiteral("Tovrel");
// Both directions subtract from this value, which makes the conversion its own inverse: 0xFF -
// (0xFF - b) is b.
constexpr int kMethod1Constant = 0xFF;

QString read(const QString &file, const QString &key, const QString &def, int limit)
{
    // The limit counts characters of the value; the extra one is room for the terminator, as in
    // the Win32 function of this name.
    return Profile::GetPrivateProfileString(kSection, key, def, limit + 1, file);
}

bool readFlag(const QString &file, const QString &key, bool def)
{
    // One character is read, so the first digit decides: "10" counts as set, while "-1" yields
    // "-", which is no digit, and gives the default.
    const QString v = read(file, key, def ? QStringLiteral("1") : QStringLiteral("0"), 1);
    if (v.isEmpty() || !v[0].isDigit())
        return def;
    return v[0] != u'0';
}

// Splits "server[:port][/folder]" into its parts (the first ":" is the port separator).
void splitHost(const QString &rest, UrlParts &p)
{
    const qsizetype colon = rest.indexOf(u':');
    if (colon >= 0) {
        p.server = rest.left(colon);
        p.port = rest.mid(colon + 1);
        // The port still carries the folder here: "host:2121/pub" leaves "2121/pub", cut into port
        // "2121" and folder "/pub". The port stays text and is not checked; without a slash the
        // folder is not touched.
        const qsizetype slash = p.port.indexOf(u'/');
        if (slash >= 0) {
            p.folder = p.port.mid(slash);
            p.port = p.port.left(slash);
        }
    } else {
        p.server = rest;
        p.port = QStringLiteral("21");
        const qsizetype slash = p.server.indexOf(u'/');
        if (slash >= 0) {
            p.folder = p.server.mid(slash);
            p.server = p.server.left(slash);
        }
    }
}

} // namespace

QString anonymousPassword()
{
    cQuenta &q = cQuenta::instance();
    const QString p = Profile::GetPrivateProfileString(QStringLiteral("FTP"), QStringLiteral("AnonymousPassword"), QString(), 256,
                                                       q.PathAndSlash(q.GetIniPath()) + QStringLiteral("Tovrel.ini"));
    // A missing key and an empty value look alike here, and both give the built-in password.
    return p.isEmpty() ? QStringLiteral("plomb") : p;
}

UrlParts ParseFtpUrl(const QString &url)
{
    UrlParts p;
    const QString rest = url.mid(6);
    const qsizetype at = rest.indexOf(u'@');
    const qsizetype colon = rest.indexOf(u':');
    if (at >= 0 && colon >= 0 && colon < at) {
        p.user = rest.left(colon);
        p.password = rest.mid(colon + 1, at - colon - 1);
        splitHost(rest.mid(at + 1), p);
        return p;
    }
    p.user = QStringLiteral("anonymous");
    p.password = anonymousPassword();
    splitHost(rest, p);
    return p;
}

QString EncodeFtpPassword(const QString &password, int method)
{
    if (method != 0 && method != 1)
        return {};
    const QByteArray bytes = CodePage::toAnsi(password);
    QString out;
    for (char c : bytes) {
        // Through quint8, since a plain char may be signed and a byte above 0x7F would otherwise
        // turn negative and spoil the hex text.
        int b = quint8(c);
        if (method == 1)
            b = (kMethod1Constant - b) & 0xFF;
        // Always two digits, zero-padded, because the decoder cuts the text into pairs. With
        // method 1 the byte 0x41 becomes 0xBE and is stored as "BE".
        out += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString DecodeFtpPassword(const QString &stored, int method)
{
    if (method != 0 && method != 1)
        return {};
    QByteArray bytes;
    for (qsizetype i = 0; i < stored.size(); i += 2) {
        bool ok = false;
        int b = stored.mid(i, 2).toInt(&ok, 16);
        // A pair that is not hex counts as 0 instead of ending the decoding, so the later bytes
        // keep their places; method 1 then turns that 0 into 0xFF. A single last digit is read as
        // a number of its own.
        if (!ok)
            b = 0;
        if (method == 1)
            b = (kMethod1Constant - b) & 0xFF;
        bytes.append(char(b));
    }
    return CodePage::fromAnsi(bytes);
}

void ReadFtpWorkProps(const QString &file, WorkProps &props)
{
    // The values already in props serve as defaults, so the caller fills them first and a missing
    // key leaves its field as it was.
    props.user = read(file, QStringLiteral("User"), props.user, 1023);
    const QString method = read(file, QStringLiteral("Method"), QStringLiteral("1"), 9);
    const QString stored = read(file, QStringLiteral("Password"), QString(), 1023);
    // An empty stored password keeps the one in props. A stored one under a method other than 0 or
    // 1 decodes to an empty string and does replace it.
    if (!stored.isEmpty())
        props.password = DecodeFtpPassword(stored, int(Vb::Val(method)));
    props.showFolders = readFlag(file, QStringLiteral("ShowFolders"), props.showFolders);
    props.useTemplForSubFolders = readFlag(file, QStringLiteral("UseTemplforSubFolders"), props.useTemplForSubFolders);
    props.passiveMode = readFlag(file, QStringLiteral("PassiveMode"), props.passiveMode);
    props.templ = read(file, QStringLiteral("Template"), props.templ, 1023);
    props.comments = read(file, QStringLiteral("Comments"), props.comments, 32768);
    props.localPath = read(file, QStringLiteral("LocalPath"), props.localPath, 32768);
}

bool WriteFtpWorkProps(const QString &file, const QString &address, const WorkProps &p, int method)
{
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    bool ok = true;
    const auto put = [&](const QString &section, const QString &key, const QString &value) {
        // The write stands before "&& ok" so that it still runs after an earlier failure; the
        // other way round, the first failure would skip all later keys.
        ok = Profile::WritePrivateProfileString(section, key, value, file) && ok;
    };
    // One write of the file: a full disk leaves the work as it was, never half written.
    Profile::WriteScope whole;
    put(kSection, QStringLiteral("User"), p.user);
    put(kSection, QStringLiteral("Method"), QString::number(method));
    put(kSection, QStringLiteral("Password"), EncodeFtpPassword(p.password, method));
    put(kSection, QStringLiteral("ShowFolders"), flag(p.showFolders));
    put(kSection, QStringLiteral("UseTemplforSubFolders"), flag(p.useTemplForSubFolders));
    put(kSection, QStringLiteral("PassiveMode"), flag(p.passiveMode));
    put(kSection, QStringLiteral("Template"), p.templ);
    put(kSection, QStringLiteral("Comments"), p.comments);
    put(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), address);
    put(kSection, QStringLiteral("LocalPath"), p.localPath);
    // The commit comes first for the same reason: it is called even when a put has failed, and the
    // result is then still false.
    return whole.commit() && ok;
}

QString ReadUrlComments(const QString &file)
{
    // Uses the same section and key as a work's comments, so either reader sees what the other's
    // writer stored.
    return read(file, QStringLiteral("Comments"), QString(), 32768);
}

bool WriteUrlComments(const QString &text, const QString &file)
{
    return Profile::WritePrivateProfileString(kSection, QStringLiteral("Comments"), text, file);
}

QString readAddress(const QString &file)
{
    return Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(), 2048, file);
}

QString buildAddress(const QString &server, const QString &port, const QString &folder)
{
    QString a = QStringLiteral("ftp://") + server;
    // Text that is no number converts to 0, so an empty, zero or non-numeric port is left out of
    // the address.
    if (port.trimmed().toInt() > 0)
        a += u':' + port.trimmed();
    if (a.endsWith(u'/'))
        a.chop(1);
    return a + (folder.startsWith(u'/') ? folder : u'/' + folder);
}

} // namespace FtpWork
