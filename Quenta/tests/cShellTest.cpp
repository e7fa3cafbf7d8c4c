/*
 * Checks reading and writing of Windows shortcut files and the opening of files, folders and
 * addresses. Hand-built byte images of links are written to the test home and read back through
 * GetShellLinkInfo, while links made by CreateShellLink are compared byte by byte, parsed again
 * and, where lnkinfo is installed, read by that tool. The same image builders feed the reading,
 * damage, round-trip and lnkinfo tests, so a changed byte in one of them reaches several tests.
 * Link calls answer -1 on success and 0 on failure. The opening tests swap the process runner for
 * a recording one and inspect its requests.
 */
#include "Quenta/cShell.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/ShellLink.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Little builders for hand-made link images.
struct Bytes {
    // Every builder method appends here and returns the object, so a chain lists the fields in
    // file order. Sizes and offsets not known in advance are written as 0 and patched in b
    // afterwards.
    QByteArray b;
    Bytes &u8(int v) { b.append(char(v)); return *this; }
    // Low byte first, as the link format wants it: 0x1234 becomes 34 12. u32 keeps the same order
    // by writing its low half first.
    Bytes &u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes &u32(quint32 v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes &raw(const QByteArray &x) { b.append(x); return *this; }
    Bytes &hex(const char *h) { b.append(QByteArray::fromHex(h)); return *this; }
    Bytes &zeros(int n) { b.append(n, '\0'); return *this; }
    Bytes &ansiz(const QByteArray &s) { return raw(s).u8(0); }
    Bytes &wide(const QString &s) { for (QChar c : s) u16(c.unicode()); return *this; }
    Bytes &widez(const QString &s) { return wide(s).u16(0); }
    // StringData entries.
    Bytes &wstr(const QString &s) { return u16(int(s.size())).wide(s); }
    // The count is in bytes here but in UTF-16 units in wstr, and neither writes a terminator.
    // Nine Cyrillic letters give a count of 9 in both, followed by 9 bytes here and 18 there.
    Bytes &astr(const QByteArray &s) { return u16(int(s.size())).raw(s); }
    int size() const { return int(b.size()); }
};

constexpr const char *kLinkClsid = "0114020000000000c000000000000046";
constexpr const char *kMyComputer = "e04fd020ea3a6910a2d808002b30309d";

Bytes header(quint32 flags, qint32 icon, qint32 show, quint32 attrs = 0x20)
{
    Bytes h;
    // The fields add up to 0x4C = 76 bytes, the header size written first. Tests rely on the
    // resulting positions: flags at 20, file size at 0x34, show state at 0x3C, and whatever
    // follows the header at 0x4C.
    h.u32(0x4C).hex(kLinkClsid).u32(flags).u32(attrs);
    h.hex("00c49b3ea1d3c601").hex("00c49b3ea1d3c601").hex("00c49b3ea1d3c601");  // FILETIMEs
    h.u32(69120).u32(quint32(icon)).u32(quint32(show)).u16(0).zeros(10);
    return h;
}

// An XP file item: type, size, DOS time, attributes, short name, then the 0xBEEF0004
// extension (version 3: no localized name) with the long name.
QByteArray xpItem(int type, const QByteArray &shortName, const QString &longName)
{
    Bytes body;
    body.u8(type).u8(0).u32(69120).u32(0x3A5C2B21).u16(type == 0x31 ? 0x10 : 0x20).ansiz(shortName);
    // The extension has to start at an even offset within the item, counting the 2-byte item size
    // that is put in front later. PROGRA~1 makes a body of 21 bytes, 23 with the size, so one byte
    // is added; APP.EXE gives 20 and 22 and needs none.
    if ((body.size() + 2) % 2)
        body.u8(0);
    // Counted from the start of the item, size word included, and repeated as the last word of the
    // extension. For PROGRA~1 it is 24.
    const int extOffset = body.size() + 2;
    Bytes ext;
    ext.u16(0).u16(3).u32(0xBEEF0004).u32(0x3A5C2B21).u32(0x3A5C2B21).u16(0x14).u16(0).widez(longName).u16(extOffset);
    // Fills in the size left as 0 above. Only the low byte is written, so the extension has to
    // stay under 256 bytes; with "Program Files" it is 50.
    ext.b[0] = char(ext.size());
    body.raw(ext.b);
    Bytes item;
    item.u16(body.size() + 2).raw(body.b);
    return item.b;
}

// A Windows 7 file item: the 0xBEEF0004 extension in version 8 (file reference, no localized name).
QByteArray win7Item(int type, const QByteArray &shortName, const QString &longName)
{
    Bytes body;
    body.u8(type).u8(0).u32(0).u32(0x3A5C2B21).u16(type == 0x31 ? 0x10 : 0x20).ansiz(shortName);
    if ((body.size() + 2) % 2)
        body.u8(0);
    const int extOffset = body.size() + 2;
    Bytes ext;
    ext.u16(0).u16(8).u32(0xBEEF0004).u32(0x3A5C2B21).u32(0x3A5C2B21).u16(0x2E).u16(0);
    // Version 8 puts 22 more bytes before the long name, which therefore starts at byte 42 of the
    // extension instead of 20 as in version 3. A reader has to go by the version to find it.
    ext.u32(0x1234).u32(0x00010000).u32(0).u32(0).u16(0).u32(0).widez(longName).u16(extOffset);
    ext.b[0] = char(ext.size());
    body.raw(ext.b);
    Bytes item;
    item.u16(body.size() + 2).raw(body.b);
    return item.b;
}

// Windows 7, a link holding only an item list (no link information).
QByteArray win7ItemListLink()
{
    Bytes l;
    l.u16(0x14).u8(0x1F).u8(0x50).hex(kMyComputer);
    l.u16(0x19).u8(0x2F).raw("D:\\").zeros(19);
    l.raw(win7Item(0x31, "9F51~1", QStringLiteral("Документы")));
    l.raw(win7Item(0x32, "PLAN~1.XLS", QStringLiteral("план на 2010 год.xls")));
    // 0x1 announces the item list and 0x80 Unicode strings. Without 0x2 there is no link
    // information, so the target path can come only from the drive item and the long names.
    Bytes f = header(0x1 | 0x80, 0, 1);
    // The list size includes the closing zero word, hence the + 2. The last four zero bytes are
    // the terminal block.
    f.u16(l.size() + 2).raw(l.b).u16(0).u32(0);
    return f.b;
}

// Returns the items alone, without the size word in front or the zero word behind. The XP test
// expects the pidl in exactly this form, and the damage test uses its length to find the link
// information.
QByteArray idListXp()
{
    Bytes l;
    l.u16(0x14).u8(0x1F).u8(0x50).hex(kMyComputer);
    l.u16(0x19).u8(0x2F).raw("C:\\").zeros(19);
    l.raw(xpItem(0x31, "PROGRA~1", QStringLiteral("Program Files")));
    l.raw(xpItem(0x31, "5D29~1", QStringLiteral("Тест Прог")));
    l.raw(xpItem(0x32, "APP.EXE", QStringLiteral("app.exe")));
    return l.b;
}

// Windows XP: Unicode strings, an item list, local link information, a tracker block.
QByteArray xpUnicodeLink()
{
    // Each bit announces one part, and the parts must follow in this order: item list, link
    // information, description, relative path, working folder, arguments, icon. 0x80 makes the
    // strings Unicode. A bit without its part, or the reverse, would shift everything read after
    // it.
    const quint32 flags = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80;
    Bytes f = header(flags, 2, 3);
    const QByteArray list = idListXp();
    f.u16(int(list.size()) + 2).raw(list).u16(0);
    // Link information: 0x1C header, volume id, local base path (ANSI), empty suffix.
    const QByteArray base = "C:\\Program Files\\\xD2\xE5\xF1\xF2 \xCF\xF0\xEE\xE3\\app.exe";
    Bytes vol;
    // The volume block is 17 bytes: four 32-bit fields and an empty label at offset 0x10. The
    // round-trip test looks for this serial number again.
    vol.u32(0x11).u32(3).u32(0x1234ABCD).u32(0x10).ansiz("");
    // Offsets count from the start of the link information. The volume id is at 28, the path at 28
    // + 17 = 45 and the suffix at 45 + 34 + 1 = 80; the single zero byte of the empty suffix makes
    // the total 81.
    const int volOff = 0x1C, baseOff = volOff + vol.size(), sufOff = baseOff + int(base.size()) + 1;
    const int total = sufOff + 1;
    f.u32(total).u32(0x1C).u32(1).u32(volOff).u32(baseOff).u32(0).u32(sufOff).raw(vol.b).ansiz(base).u8(0);
    f.wstr(QStringLiteral("Программа"));
    f.wstr(QStringLiteral("..\\..\\Program Files\\Тест Прог\\app.exe"));
    f.wstr(QStringLiteral("C:\\Program Files\\Тест Прог"));
    f.wstr(QStringLiteral("/s \"x y\""));
    f.wstr(QStringLiteral("%SystemRoot%\\system32\\shell32.dll"));
    // Tracker data block, then the terminal block.
    f.u32(0x60).u32(0xA0000003).u32(0x58).u32(0).raw(QByteArray("pc-1").leftJustified(16, '\0')).zeros(64);
    // The terminal block only ends the sequence and is not kept as a block: the round-trip test
    // counts one entry in otherBlocks, the tracker.
    f.u32(0);
    return f.b;
}

// Windows 98: ANSI strings in code page 1251, a network target, no item list.
QByteArray win98AnsiLink()
{
    // Without 0x80 the strings are ANSI with byte counts, and without 0x1 the link information
    // follows the header directly. The relative path (0x8) and arguments (0x20) are absent too, so
    // the working folder comes right after the description.
    const quint32 flags = 0x2 | 0x4 | 0x10 | 0x40;
    Bytes f = header(flags, 0, 7);
    Bytes cnrl;
    cnrl.u32(0).u32(0x3).u32(0x14).u32(0).u32(0x00020000).ansiz("\\\\SERVER\\\xC4\xEE\xEA");
    const int devOff = cnrl.size();
    cnrl.ansiz("Z:");
    // Patches the device name offset and then the block size, both written as 0 before. The fixed
    // part takes 20 bytes and the share name 13, so the values are 33 and 36. One byte each is
    // enough only while the block stays under 256 bytes.
    cnrl.b[12] = char(devOff);
    cnrl.b[0] = char(cnrl.size());
    const int cnrlOff = 0x1C, sufOff = cnrlOff + cnrl.size();
    const QByteArray suffix = "\xCE\xF2\xF7\xE5\xF2.doc";
    // The volume and local path offsets are 0 because the target is on the network. Its path is
    // the share name and the suffix joined by a backslash.
    f.u32(sufOff + int(suffix.size()) + 1).u32(0x1C).u32(2).u32(0).u32(0).u32(cnrlOff).u32(sufOff)
        .raw(cnrl.b).ansiz(suffix);
    f.astr("\xCE\xF2\xF7\xB8\xF2 \xE7\xE0 \xE3\xEE\xE4");  // "Отчёт за год"
    f.astr("Z:\\");
    f.astr("C:\\WINDOWS\\SYSTEM\\SHELL32.DLL");
    return f.b;  // no terminal block: older writers end here
}

// A link holding only an environment-variable target (Unicode, expandable working folder).
QByteArray envLink()
{
    Bytes f = header(0x10 | 0x80 | 0x200, 0, 1);
    f.wstr(QStringLiteral("%SystemRoot%"));
    QByteArray ansi = QByteArray("%SystemRoot%\\system32\\calc.exe").leftJustified(260, '\0');
    Bytes wide;
    wide.widez(QStringLiteral("%SystemRoot%\\system32\\calc.exe"));
    // The block has a fixed size whatever the path's length: 8 + 260 + 520 = 788 = 0x314. That is
    // why both copies of the path are filled up with zeros.
    f.u32(0x314).u32(0xA0000001).raw(ansi).raw(wide.b.leftJustified(520, '\0'));
    f.u32(0);
    return f.b;
}

// A link to the control panel: an item list without a file system path.
QByteArray controlPanelLink()
{
    Bytes l;
    l.u16(0x14).u8(0x1F).u8(0x70).hex("2020ec21ea3a6910a2dd08002b30309d");
    l.u16(0x1E).u8(0x71).u8(0).zeros(10).hex("b4bf0b8744c2ae4794ac1d5e1e4f8b8f").u16(0);
    // The list is announced, but none of its items carries a drive or file name, so no path can be
    // built from it.
    Bytes f = header(0x1 | 0x80, 0, 1, 0);
    f.u16(l.size() + 2).raw(l.b).u16(0).u32(0);
    return f.b;
}

class cShellTest : public testing::Test {
protected:
    QString lnk(const QString &name, const QByteArray &bytes)
    {
        TestEnv::writeFile(QStringLiteral("links/") + name, bytes);
        return WinPath::fromNative(TestEnv::home() + QStringLiteral("/links/") + name);
    }

    // The starting values "-" and -99 occur in none of the links, so a test can tell an output
    // left untouched from one set to empty or 0.
    struct Info {
        qint32 result = 0;
        QString exe = QStringLiteral("-"), dir = QStringLiteral("-"), args = QStringLiteral("-"),
                icon = QStringLiteral("-"), desc = QStringLiteral("-");
        qint32 iconIdx = -99, show = -99;
        QByteArray pidl;
    };
    Info read(const QString &path)
    {
        Info i;
        i.result = cShell().GetShellLinkInfo(path, i.exe, i.dir, i.args, i.icon, i.iconIdx, i.show, false, &i.desc,
                                             &i.pidl);
        return i;
    }
};

TEST_F(cShellTest, ReadsWindowsXpUnicodeLink)
{
    const Info i = read(lnk(QStringLiteral("xp.lnk"), xpUnicodeLink()));
    ASSERT_EQ(i.result, -1);
    EXPECT_EQ(i.exe, QStringLiteral("C:\\Program Files\\Тест Прог\\app.exe"));
    EXPECT_EQ(i.dir, QStringLiteral("C:\\Program Files\\Тест Прог"));
    EXPECT_EQ(i.args, QStringLiteral("/s \"x y\""));
    EXPECT_EQ(i.desc, QStringLiteral("Программа"));
    EXPECT_EQ(i.icon, QStringLiteral("%SystemRoot%\\system32\\shell32.dll"));  // stored as it stands
    EXPECT_EQ(i.iconIdx, 2);
    EXPECT_EQ(i.show, 3);
    EXPECT_EQ(i.pidl, idListXp());
    // The item list alone names the same file (long names from the extension blocks).
    EXPECT_EQ(ShellLink::pathFromIdList(i.pidl), QStringLiteral("C:\\Program Files\\Тест Прог\\app.exe"));
}

TEST_F(cShellTest, ReadsWindows98AnsiNetworkLink)
{
    const Info i = read(lnk(QStringLiteral("98.lnk"), win98AnsiLink()));
    ASSERT_EQ(i.result, -1);
    EXPECT_EQ(i.exe, QStringLiteral("\\\\SERVER\\Док\\Отчет.doc"));  // the UNC path first
    EXPECT_EQ(i.desc, QStringLiteral("Отчёт за год"));
    EXPECT_EQ(i.dir, QStringLiteral("Z:\\"));
    // The link has no arguments, yet a successful read replaces the starting "-" with an empty
    // string.
    EXPECT_EQ(i.args, QString());
    EXPECT_EQ(i.icon, QStringLiteral("C:\\WINDOWS\\SYSTEM\\SHELL32.DLL"));
    EXPECT_EQ(i.iconIdx, 0);
    EXPECT_EQ(i.show, 7);
    EXPECT_TRUE(i.pidl.isEmpty());
    // Parsed directly because GetShellLinkInfo has no output for the device name.
    const ShellLink l = ShellLink::parse(win98AnsiLink());
    EXPECT_EQ(l.deviceName, QStringLiteral("Z:"));
}

TEST_F(cShellTest, ReadsWindows7ItemListLink)
{
    const Info i = read(lnk(QStringLiteral("w7.lnk"), win7ItemListLink()));
    ASSERT_EQ(i.result, -1);
    EXPECT_EQ(i.exe, QStringLiteral("D:\\Документы\\план на 2010 год.xls"));
    EXPECT_EQ(i.dir, QString());
}

TEST_F(cShellTest, EnvironmentStringsAndNonFileTargets)
{
    const QString windows = Registry::ExpandEnvironmentStrings(QStringLiteral("%SystemRoot%"));
    // If the variable did not expand here, the checks below would compare unexpanded text with
    // itself and prove nothing, so the test stops.
    ASSERT_NE(windows, QStringLiteral("%SystemRoot%"));
    const Info e = read(lnk(QStringLiteral("env.lnk"), envLink()));
    ASSERT_EQ(e.result, -1);
    EXPECT_EQ(e.exe, windows + QStringLiteral("\\system32\\calc.exe"));
    EXPECT_EQ(e.dir, windows);

    const QString cp = lnk(QStringLiteral("cp.lnk"), controlPanelLink());
    const Info c = read(cp);
    ASSERT_EQ(c.result, -1);
    EXPECT_EQ(c.exe, cp);  // not a file: the link itself
    EXPECT_EQ(c.dir, QString());
}

TEST_F(cShellTest, ForeignDamagedAndMissingFilesTouchNothing)
{
    // An empty file, plain text, and a block as long as a header but without its size and class
    // id.
    QList<QByteArray> bad = {QByteArray(), QByteArray("not a link at all, just some text here"),
                             QByteArray(76, '\0')};
    // Every cut of a real link, and lengths and offsets pointing past the end.
    const QByteArray xp = xpUnicodeLink();
    // Lengths 1, 4, 7 up to 493, so that the cuts fall in the header, the item list, the link
    // information and the strings.
    for (int n = 1; n < 0x4C + 420; n += 3)
        bad.append(xp.left(n));
    QByteArray longList = xp;
    // Sets the item list size, the first word after the header, to 0x7FFF = 32767, far more than
    // the file holds.
    longList[0x4C] = char(0xFF);
    longList[0x4D] = char(0x7F);
    bad.append(longList);
    QByteArray badOffset = xp;
    // Header, list size word, items and closing zero word come before the link information. Its
    // local path offset is the 32-bit field at byte 16; changing the low byte from 45 to 0xF0 =
    // 240 points beyond its 81 bytes.
    const int info = 0x4C + 2 + int(idListXp().size()) + 2;
    badOffset[info + 16] = char(0xF0);  // local base path offset
    bad.append(badOffset);

    int i = 0;
    for (const QByteArray &b : bad) {
        const QString path = lnk(QStringLiteral("bad%1.lnk").arg(i++), b);
        const Info r = read(path);
        // A cut inside the trailing blocks still reads; anything else fails cleanly.
        if (r.result == 0) {
            // A failed read must leave the caller's variables as they were.
            EXPECT_EQ(r.exe, QStringLiteral("-"));
            EXPECT_EQ(r.show, -99);
        }
    }
    // Read once more because the loop accepts either result, while these two links have to be
    // refused.
    EXPECT_EQ(read(lnk(QStringLiteral("bad-list.lnk"), longList)).result, 0);
    EXPECT_EQ(read(lnk(QStringLiteral("bad-offset.lnk"), badOffset)).result, 0);
    EXPECT_EQ(read(QString()).result, 0);
    EXPECT_EQ(read(QStringLiteral("C:\\no\\such.lnk")).result, 0);
}

TEST_F(cShellTest, CreatedLinksInWindowsLayout)
{
    TestEnv::writeFile(QStringLiteral("Prog/Тест/tool.exe"), "MZ");
    const QString target = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Prog/Тест/tool.exe"));
    // Desk and Prog are both folders of the test home, so the relative path expected below climbs
    // one level and goes down into Prog.
    const QString link = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Desk")) + QStringLiteral("/tool.lnk"));
    cShell sh;
    ASSERT_EQ(sh.CreateShellLink(link, target, QString(), QString(), QString(), 0, cShell::SHOWNORMAL), -1);
    const QByteArray b = TestEnv::readFile(WinPath::toNative(link));
    ASSERT_GE(b.size(), 0x4C);
    EXPECT_EQ(b.left(20).toHex(), QByteArray("4c000000") + kLinkClsid);
    const quint32 flags = quint8(b[20]) | (quint8(b[21]) << 8);
    // Only the target and the show state: item list, link information, relative path, Unicode.
    EXPECT_EQ(flags, quint32(0x1 | 0x2 | 0x8 | 0x80));
    EXPECT_EQ(b.mid(0x3C, 4).toHex(), QByteArray("05000000"));  // SHOWNORMAL is stored as 5
    EXPECT_EQ(b.mid(0x34, 4).toHex(), QByteArray("02000000"));  // the target's size
    const ShellLink l = ShellLink::parse(b);
    EXPECT_EQ(l.localBasePath, target);
    EXPECT_EQ(l.relativePath, QStringLiteral("..\\Prog\\Тест\\tool.exe"));
    EXPECT_EQ(ShellLink::pathFromIdList(l.idList), target);
    EXPECT_TRUE(b.endsWith(QByteArray(4, '\0')));

    // Each call lacks one thing: a target, a link path, or an existing folder to write into.
    EXPECT_EQ(sh.CreateShellLink(link, QString(), QString(), QString(), QString(), 0, cShell::SHOWNORMAL), 0);
    EXPECT_EQ(sh.CreateShellLink(QString(), target, QString(), QString(), QString(), 0, cShell::SHOWNORMAL), 0);
    EXPECT_EQ(sh.CreateShellLink(QStringLiteral("C:\\no\\such\\folder\\x.lnk"), target, QString(), QString(),
                                 QString(), 0, cShell::SHOWNORMAL), 0);
}

TEST_F(cShellTest, RoundTrips)
{
    struct Case {
        QString target, dir, args, icon, comments;
        qint32 iconIdx;
        cShell::SHOWCMDFLAGS show;
    };
    // Together the cases cover a local path with all strings, a network path with a negative icon
    // index, characters outside one ANSI code page, and environment variables.
    const Case cases[] = {
        {QStringLiteral("C:\\Windows\\notepad.exe"), QStringLiteral("C:\\Temp"), QStringLiteral("a.txt \"b c\""),
         QStringLiteral("C:\\Windows\\notepad.exe"), QStringLiteral("Блокнот"), 0, cShell::SHOWNORMAL},
        {QStringLiteral("\\\\srv\\общий\\Папка\\doc.rtf"), QString(), QString(), QStringLiteral("shell32.dll"),
         QString(), -154, cShell::SHOWMAXIMIZE},
        {QStringLiteral("C:\\Données\\日本.txt"), QString(), QString(), QString(), QStringLiteral("x"), 0,
         cShell::SHOWMINIMIZE},
        {QStringLiteral("%SystemRoot%\\regedit.exe"), QStringLiteral("%TEMP%"), QString(), QString(), QString(), 0,
         cShell::SHOWNORMAL},
    };
    // All cases write to the same file, so each new link also has to replace the previous one
    // completely.
    const QString link = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("rt")) + QStringLiteral("/a.lnk"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        ASSERT_EQ(cShell().CreateShellLink(link, c.target, c.dir, c.args, c.icon, c.iconIdx, c.show, c.comments), -1);
        const Info i = read(link);
        ASSERT_EQ(i.result, -1);
        // Variables are expanded in the target and the working folder when the link is read, but
        // the icon path comes back as written. Paths without % are unaffected by the expansion.
        EXPECT_EQ(i.exe, Registry::ExpandEnvironmentStrings(c.target));
        EXPECT_EQ(i.dir, Registry::ExpandEnvironmentStrings(c.dir));
        EXPECT_EQ(i.args, c.args);
        EXPECT_EQ(i.icon, c.icon);
        EXPECT_EQ(i.iconIdx, c.iconIdx);
        EXPECT_EQ(i.show, qint32(c.show));
        EXPECT_EQ(i.desc, c.comments);
        // Reading and writing again gives the same bytes.
        const QByteArray once = TestEnv::readFile(WinPath::toNative(link));
        // Stricter than the field checks above: it also catches a part that parse() drops or
        // build() places differently.
        EXPECT_EQ(ShellLink::parse(once).build(), once);
    }
    // A Windows link read and written back keeps its target, strings, item list and blocks.
    const ShellLink once = ShellLink::parse(xpUnicodeLink());
    const ShellLink twice = ShellLink::parse(once.build());
    EXPECT_EQ(twice.targetPath(), once.targetPath());
    EXPECT_EQ(twice.idList, once.idList);
    EXPECT_EQ(twice.relativePath, once.relativePath);
    EXPECT_EQ(twice.iconLocation, once.iconLocation);
    EXPECT_EQ(twice.driveSerial, 0x1234ABCDu);
    EXPECT_EQ(twice.otherBlocks, once.otherBlocks);
    EXPECT_EQ(twice.otherBlocks.size(), 1);
}

} // namespace

namespace {

// Puts a recording runner in place for each test, so Execute starts no program and its requests
// can be inspected.
class cShellExecute : public testing::Test {
protected:
    void SetUp() override
    {
        auto r = std::make_unique<Proc::RecordingRunner>();
        // The plain pointer is taken before the move, since ownership then passes to Proc. It is
        // for use only until TearDown puts the previous runner back.
        m_runner = r.get();
        m_previous = Proc::setRunner(std::move(r));
    }
    void TearDown() override { Proc::setRunner(std::move(m_previous)); }

    Proc::RecordingRunner *m_runner = nullptr;
    std::unique_ptr<Proc::Runner> m_previous;
};

TEST_F(cShellExecute, OpensThroughTheDesktop)
{
    TestEnv::writeFile(QStringLiteral("docs/report.txt"), "x");
    const QString file = WinPath::fromNative(TestEnv::home() + QStringLiteral("/docs/report.txt"));
    cShell sh;
    EXPECT_NE(sh.Execute(file, cShell::SW_SHOWMAXIMIZED), 0);
    ASSERT_EQ(m_runner->requests.size(), 1u);
    EXPECT_TRUE(m_runner->requests[0].program.endsWith(QLatin1String("xdg-open")));
    EXPECT_EQ(m_runner->requests[0].arguments, QStringList{TestEnv::home() + QStringLiteral("/docs/report.txt")});
    // For a file, the working folder is the folder that holds it, in native form like the
    // argument.
    EXPECT_EQ(m_runner->requests[0].workingFolder, TestEnv::home() + QStringLiteral("/docs"));

    // A folder or an address: no working folder.
    EXPECT_NE(sh.Execute(WinPath::fromNative(TestEnv::home() + QStringLiteral("/docs")), cShell::SW_SHOWNORMAL), 0);
    EXPECT_NE(sh.Execute(QStringLiteral("http://example.org/"), cShell::SW_SHOWNORMAL), 0);
    ASSERT_EQ(m_runner->requests.size(), 3u);
    EXPECT_EQ(m_runner->requests[1].workingFolder, QString());
    EXPECT_EQ(m_runner->requests[2].arguments, QStringList{QStringLiteral("http://example.org/")});
    EXPECT_EQ(m_runner->requests[2].workingFolder, QString());

    // A missing file is reported as 0, unlike the address above, which is passed on without being
    // looked up on disk.
    EXPECT_EQ(sh.Execute(QStringLiteral("C:\\no\\such\\file.doc"), cShell::SW_SHOWNORMAL), 0);
}

} // namespace

namespace {

// Links we write, read by an independent reader of the format (lnkinfo of liblnk-utils).
TEST(cShellPeer, LinksReadByLnkinfo)
{
    const QString lnkinfo = QStandardPaths::findExecutable(QStringLiteral("lnkinfo"));
    if (lnkinfo.isEmpty())
        GTEST_SKIP() << "lnkinfo is not installed";
    auto info = [&](const QString &winLink) {
        QProcess p;
        // The code page tells lnkinfo how to decode the ANSI strings, which the Windows 98 image
        // has in 1251.
        p.start(lnkinfo, {QStringLiteral("-c"), QStringLiteral("windows-1251"), WinPath::toNative(winLink)});
        p.waitForFinished(20000);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a lambda that returns one.
        EXPECT_EQ(p.exitCode(), 0);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    auto has = [](const QString &out, const QString &field, const QString &value) {
        // Matches a whole output line, so an icon index of 4 is not found in 42. Field and value
        // are escaped because the paths contain backslashes and dots, which have a meaning of
        // their own in a pattern.
        const QRegularExpression re(QStringLiteral("\\n\\s*") + QRegularExpression::escape(field)
                                    + QStringLiteral("\\s*: ") + QRegularExpression::escape(value) + u'\n');
        return re.match(out).hasMatch();
    };
    const QString dir = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("peer")));
    cShell sh;
    ASSERT_EQ(sh.CreateShellLink(dir + QStringLiteral("\\a.lnk"), QStringLiteral("C:\\Program Files\\Тест\\app.exe"),
                                 QStringLiteral("C:\\Temp"), QStringLiteral("-x \"y z\""),
                                 QStringLiteral("C:\\icons.dll"), 4, cShell::SHOWMAXIMIZE, QStringLiteral("Программа")),
              -1);
    const QString a = info(dir + QStringLiteral("\\a.lnk"));
    EXPECT_TRUE(has(a, QStringLiteral("Local path"), QStringLiteral("C:\\Program Files\\Тест\\app.exe"))) << a.toStdString();
    EXPECT_TRUE(has(a, QStringLiteral("Description"), QStringLiteral("Программа")));
    EXPECT_TRUE(has(a, QStringLiteral("Working directory"), QStringLiteral("C:\\Temp")));
    EXPECT_TRUE(has(a, QStringLiteral("Command line arguments"), QStringLiteral("-x \"y z\"")));
    EXPECT_TRUE(has(a, QStringLiteral("Icon location"), QStringLiteral("C:\\icons.dll")));
    EXPECT_TRUE(has(a, QStringLiteral("Icon index"), QStringLiteral("4")));
    // The five items are the computer, the drive, two folders and the file. The tabs are part of
    // lnkinfo's own layout.
    EXPECT_TRUE(a.contains(QStringLiteral("Number of items\t\t: 5")));

    // The hand-made Windows layouts of these tests read the same there.
    TestEnv::writeFile(WinPath::toNative(dir + QStringLiteral("\\xp.lnk")), xpUnicodeLink());
    const QString xp = info(dir + QStringLiteral("\\xp.lnk"));
    EXPECT_TRUE(has(xp, QStringLiteral("Long name"), QStringLiteral("Тест Прог"))) << xp.toStdString();
    EXPECT_TRUE(has(xp, QStringLiteral("Local path"), QStringLiteral("C:\\Program Files\\Тест Прог\\app.exe")));
    TestEnv::writeFile(WinPath::toNative(dir + QStringLiteral("\\w7.lnk")), win7ItemListLink());
    EXPECT_TRUE(has(info(dir + QStringLiteral("\\w7.lnk")), QStringLiteral("Long name"),
                    QStringLiteral("план на 2010 год.xls")));
    TestEnv::writeFile(WinPath::toNative(dir + QStringLiteral("\\98.lnk")), win98AnsiLink());
    EXPECT_TRUE(has(info(dir + QStringLiteral("\\98.lnk")), QStringLiteral("Network path"),
                    QStringLiteral("\\\\SERVER\\Док\\Отчет.doc")));

    // Code page 1251 has no Japanese characters, so lnkinfo can show this path correctly only if
    // the link also carries it in Unicode.
    ASSERT_EQ(sh.CreateShellLink(dir + QStringLiteral("\\b.lnk"), QStringLiteral("\\\\srv\\общий\\日本.doc"), QString(),
                                 QString(), QString(), 0, cShell::SHOWNORMAL),
              -1);
    EXPECT_TRUE(has(info(dir + QStringLiteral("\\b.lnk")), QStringLiteral("Network path"),
                    QStringLiteral("\\\\srv\\общий\\日本.doc")));
}

} // namespace
