// The frame of ReadList: binding, the kind of a file, events, dates and faults; and the
// search for an archive inside another file.

#include "ArchiveFixtures.h"
#include "RarWriter.h"

#include "Platform/Core/VbError.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Fixtures;

namespace {

// A control that is neither a list view nor a tree view.
class TextBox : public ArcViewControl {
public:
    void setWaitPointer(bool) override {}
};

// The unnamed namespace keeps this type apart from the Reader of FolderTreeTest.cpp, should both
// be linked into one program.
struct Reader {
    ArcFileTable table;
    ArcListModel list;
    Reader() { preparePanel(list); table.setPreDefinedIconsCount(5); }
    bool read(const QString &native) { return table.ReadList(win(native), &list); }
};

// Gives three entries, docs, docs\a.txt and readme.txt, with docs stored as a record of its own.
// The root therefore shows one folder and one file, which the tip text in the event test counts
// on.
QByteArray twoFileRar()
{
    RarWriter w;
    w.addFolder("docs");
    w.addFile("docs\\a.txt", "aaaa");
    w.addFile("readme.txt", "r");
    return w.build();
}

// Makes the front part of a program file: "MZ" and filler, with an optional marker at a position
// counted from 0. The marker overwrites as many bytes as it has, so the size stays as asked, and
// an archive appended to the stub starts at size + 1 when counted from 1.
QByteArray stub(int size, const QByteArray &marker = {}, int markerAt = 100)
{
    QByteArray s(size, '\x90');
    s.replace(0, 2, "MZ");
    if (!marker.isEmpty())
        s.replace(markerAt, marker.size(), marker);
    return s;
}

} // namespace

TEST(ReadListFrame, EmptyPathAndViewBinding)
{
    Reader r;
    const QString rar = TestEnv::writeFile(QStringLiteral("a.rar"), twoFileRar());
    ASSERT_TRUE(r.read(rar));
    EXPECT_EQ(r.table.ArcFilePath(), win(rar));
    // Moves away from the root, so that the checks after the refused reads can tell a kept folder
    // from a reset one.
    r.table.CurrentDir(QStringLiteral("docs"));

    // A text box binds nothing: nothing is read and nothing changes, but the old binding is gone.
    TextBox box;
    EXPECT_FALSE(r.table.ReadList(win(rar), &box));
    EXPECT_FALSE(r.table.ReadList(win(rar), nullptr));
    EXPECT_EQ(r.table.aPath(), "docs");
    EXPECT_EQ(r.table.EntryCount(), 3);
    // CurrentDir needs a bound view. The refused reads dropped the list, so the call throws
    // although the table still has its three entries.
    EXPECT_THROW(r.table.CurrentDir(QString()), Vb::VbError);

    // An empty path: success without reading.
    EXPECT_TRUE(r.table.ReadList(QString(), &r.list));
    // IsArchive is true here although no file was opened; the path and the entries of the former
    // archive are cleared.
    EXPECT_TRUE(r.table.IsArchive());
    EXPECT_EQ(r.table.ArcFilePath(), "");
    EXPECT_EQ(r.table.EntryCount(), 0);
    EXPECT_FALSE(r.list.waitPointer());
}

TEST(ReadListFrame, MissingEmptyAndPlainFiles)
{
    Reader r;
    // A folder is set beforehand so that its clearing by the failed reads can be seen.
    r.table.setAPath(QStringLiteral("docs"));
    EventLog log(r.table);
    EXPECT_FALSE(r.read(TestEnv::writeFile(QStringLiteral("empty.zip"), QByteArray())));
    EXPECT_FALSE(r.read(TestEnv::home() + QStringLiteral("/missing.zip")));
    EXPECT_FALSE(r.table.IsArchive());
    EXPECT_EQ(r.table.aPath(), "");
    // An empty file and a missing one behave alike: each read reports Progress:0, then Hide, and
    // shows no message box.
    EXPECT_EQ(log.lines, QStringList({"Progress:0", "Hide", "Progress:0", "Hide"}));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());

    // A plain file with no archive in it.
    EXPECT_FALSE(r.read(TestEnv::writeFile(QStringLiteral("notes.txt"), "just some text")));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

// An archive the user may not read (root reads every file: the test runs as an ordinary user).
TEST(ReadListFrame, AnUnreadableArchiveIsReported)
{
    QString why;
    // Of the three answers only Here goes on to the body below. RanInChild returns with no further
    // check in this process, and Impossible marks the test as skipped with the reason left in why.
    switch (OrdinaryUser::asNobody(&why)) {
    case OrdinaryUser::Run::RanInChild:
        return;
    case OrdinaryUser::Run::Impossible:
        GTEST_SKIP() << why.toStdString();
    case OrdinaryUser::Run::Here:
        break;
    }
    Reader r;
    r.table.setAPath(QStringLiteral("docs"));
    const QString locked = TestEnv::writeFile(QStringLiteral("locked.rar"), twoFileRar());
    // Empty permissions take away every right, the owner's too. This comes after writeFile, which
    // still has to write the file.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // The answer is set up before the read, because the message box comes up inside ReadList.
    TestEnv::boxes().answerMsg(Boxes::vbOK);
    EXPECT_FALSE(r.read(locked));
    // Asserted, not expected, because the next lines index the first box.
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, QStringLiteral("Ошибка при открытии файла ") + win(locked));
    EXPECT_EQ(TestEnv::boxes().shown()[0].style, Boxes::vbCritical);
}

TEST(ReadListFrame, KindFromTheLastThreeLetters)
{
    const QString src = tree(QStringLiteral("src"), {{"a.txt", "1"}});
    const QString zip = TestEnv::home() + QStringLiteral("/a.zip");
    ASSERT_TRUE(run(QStringLiteral("zip"), {zip, QStringLiteral("a.txt")}, src));
    const QByteArray bytes = readAll(zip);
    // Neither name ends in a plain ".zip": one has capital letters and the other no dot. Both must
    // still be read as zip.
    for (const char *name : {"UPPER.ZIP", "archivezip"}) {
        Reader r;
        EXPECT_TRUE(r.read(TestEnv::writeFile(QString::fromLatin1(name), bytes))) << name;
        EXPECT_EQ(r.table.aType(), Archive::zip);
        EXPECT_EQ(paths(r.table), QStringList({"a.txt"}));
    }
}

TEST(ReadListFrame, EventsOfASuccessfulRead)
{
    Reader r;
    // The title shows up again in the last status line, which is the title and a separator while
    // the root is displayed.
    r.table.setFtitle(QStringLiteral("a.rar"));
    EventLog log(r.table);
    const QString rar = TestEnv::writeFile(QStringLiteral("a.rar"), twoFileRar());
    ASSERT_TRUE(r.read(rar));
    const QStringList &l = log.lines;
    // Guards the fixed indexes below, which would otherwise run outside a short log.
    ASSERT_GE(l.size(), 10);
    EXPECT_EQ(l[0], "Progress:0");
    EXPECT_EQ(l[1], QStringLiteral("Status:Чтение справочника архива: файл ") + win(rar) + QStringLiteral(" открыт"));
    const int done = log.indexOf(QStringLiteral("Progress:100"));
    const int reorganise = log.indexOf(QStringLiteral("Status:Реорганизация списка файлов архива"));
    const int sort = log.indexOf(QStringLiteral("Status:Сортировка списка файлов архива"));
    const int busy = log.indexOf(QStringLiteral("Busy:1"));
    const int show = log.indexOf(QStringLiteral("Status:Выдача на экран объектов внутри архива"));
    const int tip = log.indexOf(QStringLiteral("Tip:Папок: 1   Файлов: 1"));
    const int idle = log.indexOf(QStringLiteral("Busy:0"));
    // The strict chain also catches a missing event: its index would be -1, which cannot be
    // greater than the index before it.
    EXPECT_TRUE(2 < done && done < reorganise && reorganise < sort && sort < busy && busy < show && show < tip
                && tip < idle)
        << l.join(u'|').toStdString();
    // Two resets follow the sort status directly, before the list is filled.
    EXPECT_EQ(l[sort + 1], "Progress:0");
    EXPECT_EQ(l[sort + 2], "Progress:0");
    EXPECT_EQ(l[l.size() - 2], QStringLiteral("Status:a.rar\\"));
    EXPECT_EQ(l.back(), "Hide");
    for (int p : log.progress)
        EXPECT_LE(p, 100);
    EXPECT_FALSE(r.list.waitPointer());
}

TEST(ReadListFrame, SecondReadReplacesTheTableAndKeepsTheFolder)
{
    Reader r;
    ASSERT_TRUE(r.read(TestEnv::writeFile(QStringLiteral("a.rar"), twoFileRar())));
    r.table.CurrentDir(QStringLiteral("docs"));
    RarWriter w;
    // Unlike the first archive, this one has no record for docs, so the folder in the expected
    // paths is a made one.
    w.addFile("docs\\other.txt");
    w.addFile("top.txt");
    ASSERT_TRUE(r.read(TestEnv::writeFile(QStringLiteral("b.rar"), w.build())));
    EXPECT_EQ(paths(r.table), QStringList({"docs", "docs\\other.txt", "top.txt"}));
    EXPECT_EQ(r.table.aPath(), "docs");
    ASSERT_EQ(r.list.itemCount(), 3);
    // The name is looked up without its extension. It exists only inside docs, so finding it shows
    // that the list was filled from the kept folder and not from the root.
    EXPECT_NE(r.list.find(QStringLiteral("other")), nullptr);
}

TEST(ReadListFrame, DosDatesRollOverAsCalendarArithmetic)
{
    struct Case {
        // The date packs years since 1980, month and day as year << 9 | month << 5 | day; the time
        // packs hour << 11 | minute << 5 | seconds / 2. A field out of range carries over: date 0
        // is month 0, day 0 of 1980, so December 1979 and then the day before its first, 30
        // November.
        quint32 date, time;
        double expected;
    } cases[] = {
        {0, 0, vbDate(1979, 11, 30)},
        {(10 << 9) | (0 << 5) | 15, 0, vbDate(1989, 12, 15)},                     // month 0
        {(10 << 9) | (3 << 5) | 0, 0, vbDate(1990, 2, 28)},                       // day 0
        {(10 << 9) | (14 << 5) | 1, 0, vbDate(1991, 2, 1)},                       // month 14
        {(10 << 9) | (2 << 5) | 31, 0, vbDate(1990, 3, 3)},                       // 31 February
        {(70 << 9) | (7 << 5) | 4, (12 << 11) | (30 << 5) | 5, vbDate(2050, 7, 4, 12, 30, 10)},
        {(45 << 9) | (1 << 5) | 1, (31u << 11) | (61 << 5) | 31, vbDate(2025, 1, 2, 8, 2, 2)},
    };
    RarWriter w;
    int n = 0;
    // The last case overflows every time field: 31 hours from 1 January 2025 is 07:00 on the 2nd,
    // 61 minutes make it 08:01, and 31 * 2 = 62 seconds make it 08:02:02.
    for (const Case &c : cases) {
        RarWriter::Member m;
        m.name = QByteArray("d") + QByteArray::number(n++);
        // The date goes in the high half of the stamp and the time in the low half.
        m.dosTime = (c.date << 16) | c.time;
        w.add(m);
    }
    Reader r;
    ASSERT_TRUE(r.read(TestEnv::writeFile(QStringLiteral("dates.rar"), w.build())));
    for (int i = 0; i < n; ++i) {
        // Looked up by name, so the check does not depend on where sorting puts the members.
        const ArcEntry &e = r.table.entry(indexOf(r.table, QStringLiteral("d%1").arg(i)));
        // Dates are counted in days, so 1e-7 is less than a hundredth of a second, far below the
        // two-second step of the stamp.
        EXPECT_NEAR(e.FileDate, cases[i].expected, 1e-7) << "case " << i;
    }
}

TEST(ReadListFrame, FaultsKeepTheStateOfTheLastRead)
{
    Reader r;
    const QString good = TestEnv::writeFile(QStringLiteral("a.rar"), twoFileRar());
    ASSERT_TRUE(r.read(good));
    r.table.CurrentDir(QStringLiteral("docs"));
    QByteArray bad = twoFileRar();
    // The size is stored low byte first, so 0xF8 and 0x7F make 0x7FF8 = 32760, much more than this
    // small archive holds.
    bad[12] = char(0xF8);  // archive header size 32760 and more
    bad[13] = char(0x7F);
    EXPECT_FALSE(r.read(TestEnv::writeFile(QStringLiteral("bad.rar"), bad)));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    // A damaged archive leaves flag, folder and path as the good read set them, whereas a missing
    // or empty file clears the flag and the folder.
    EXPECT_TRUE(r.table.IsArchive());
    EXPECT_EQ(r.table.aPath(), "docs");
    EXPECT_EQ(r.table.ArcFilePath(), win(good));
}

TEST(ArchiveInsideAFile, SelfExtractingProgramsOfEveryKind)
{
    const QString src = tree(QStringLiteral("src"), {{"docs/a.txt", "hello"}, {"b.txt", "bb"}});
    const QString zip = TestEnv::home() + QStringLiteral("/x.zip");
    const QString arj = TestEnv::home() + QStringLiteral("/x.arj");
    const QString cab = TestEnv::home() + QStringLiteral("/x.cab");
    ASSERT_TRUE(run(QStringLiteral("zip"), {zip, "docs/a.txt", "b.txt"}, src));
    ASSERT_TRUE(run(QStringLiteral("arj"), {"a", arj, "docs/a.txt", "b.txt", "-y"}, src));
    ASSERT_TRUE(run(QStringLiteral("gcab"), {"-c", cab, "docs/a.txt", "b.txt"}, src));
    const QByteArray rar = twoFileRar();

    struct Case {
        const char *name;
        QByteArray stubBytes, archive;
        Archive kind;
        int members;
    } cases[] = {
        {"zipsfx.exe", stub(30000, "PK\x03\x04\x14\x00", 100), readAll(zip), Archive::zip, 3},
        {"rarsfx.exe", stub(9000), rar, Archive::rar, 3},
        {"arjsfx.exe", stub(20000, "aRJsfX"), readAll(arj), Archive::arj, 3},
        {"cabsfx.exe", stub(12000), readAll(cab), Archive::cab, 3},
    };
    // FindHeader is checked first on its own and then through ReadList. Its offset counts from 1,
    // so the archive behind the 9000-byte stub is at 9001. The signature placed inside the zip
    // stub must not be taken for the archive.
    for (const Case &c : cases) {
        const QString file = TestEnv::writeFile(QString::fromLatin1(c.name), c.stubBytes + c.archive);
        ArcFileTable probe;
        qint32 offset = -1;
        Archive kind = Archive::zip;
        probe.FindHeader(win(file), offset, kind);
        EXPECT_EQ(offset, c.stubBytes.size() + 1) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;

        Reader r;
        EventLog log(r.table);
        ASSERT_TRUE(r.read(file)) << c.name;
        EXPECT_EQ(r.table.aType(), c.kind);
        EXPECT_EQ(r.table.EntryCount(), c.members) << c.name << ": " << paths(r.table).join(u'|').toStdString();
        // Progress counts from the archive start but divides by the size of the whole file (a
        // cabinet counts its members instead).
        const int ceiling = qRound(100.0 * c.archive.size() / (c.stubBytes.size() + c.archive.size())) + 1;
        // Starts at 1 to pass the opening Progress:0 and stops at the first Progress:100, which is
        // above the ceiling.
        for (int i = 1; c.kind != Archive::cab && i < log.lines.indexOf(QStringLiteral("Progress:100")); ++i) {
            if (log.lines[i].startsWith(u"Progress:")) {
                // Skips the nine characters of "Progress:" to get at the number.
                EXPECT_LE(log.lines[i].mid(9).toInt(), ceiling) << c.name;
            }
        }
    }
}

TEST(ArchiveInsideAFile, LinuxArjSelfExtractorWithoutMarker)
{
    const QString src = tree(QStringLiteral("src"), {{"docs/a.txt", "hello"}, {"b.txt", "bb"}});
    const QString sfx = TestEnv::home() + QStringLiteral("/linux-sfx");
    ASSERT_TRUE(run(QStringLiteral("arj"), {"a", "-je", sfx, "docs/a.txt", "b.txt", "-y"}, src));
    const QByteArray bytes = readAll(sfx);
    // The literal is split because "E" is a hex digit and would otherwise be taken into the \x
    // escape.
    ASSERT_TRUE(bytes.startsWith("\x7F" "ELF"));
    // Makes sure the extractor lacks the marker; with it the test would not cover the search it is
    // meant for.
    ASSERT_LT(bytes.indexOf("aRJsfX"), 0);
    // The same bytes are tried with and without .exe, since the name has a part in how a file is
    // searched.
    for (const QString &name : {QStringLiteral("linux-sfx"), QStringLiteral("linux-sfx.exe")}) {
        const QString file = TestEnv::writeFile(name, bytes);
        ArcFileTable probe;
        qint32 offset = 0;
        Archive kind = Archive::zip;
        probe.FindHeader(win(file), offset, kind);
        EXPECT_EQ(kind, Archive::arj) << name.toStdString();
        Reader r;
        ASSERT_TRUE(r.read(file)) << name.toStdString();
        EXPECT_EQ(paths(r.table), QStringList({"b.txt", "docs", "docs/a.txt"})) << name.toStdString();
    }
}

TEST(ArchiveInsideAFile, SearchOrderAndChecks)
{
    // The length is given because the last byte is zero; built from the bare literal, the array
    // would stop before it.
    QByteArray zipHeader("PK\x03\x04\x14\x00", 6);
    // Differs from zipHeader only in the last byte, which is enough to be refused: in badzip.bin
    // the search goes on to the real header at 4001.
    QByteArray badZip("PK\x03\x04\x14\x03", 6);
    QByteArray arjHeader = QByteArray("\x60\xEA\x29\x00\x22\x0B\x01\x00", 8);
    struct Case {
        const char *name;
        QByteArray bytes;
        qint32 offset;
        Archive kind;
    } cases[] = {
        {"plain.bin", stub(30000, zipHeader, 100), 101, Archive::zip},                 // searched from 1
        {"rarwins.exe", stub(30000, zipHeader, 25000) + twoFileRar(), 30001, Archive::rar},
        {"badzip.bin", stub(4000, badZip, 10) + zipHeader + QByteArray(20, 'z'), 4001, Archive::zip},
        {"cab.bin", QByteArray("MSCF\0\0\0\0", 8) + QByteArray(100, 'c'), 1, Archive::cab},
        {"arjfirst.bin", QByteArray("MSCF\0\0\0\0", 8) + QByteArray(50, 'c') + arjHeader, 59, Archive::arj},
        {"noarj.exe", stub(20000, "aRJsfX") + QByteArray("MSCF\0\0\0\0", 8), 0, Archive::rar},
    };
    // In arjfirst.bin the cabinet stands at 1, yet the arj header behind 8 + 50 bytes wins with
    // offset 59. In rarwins.exe the archive at 30001 wins over the earlier zip header. In
    // noarj.exe the arj marker keeps the cabinet signature from being accepted, and the offset
    // becomes 0, not the -1 it started with.
    for (const Case &c : cases) {
        const QString file = TestEnv::writeFile(QString::fromLatin1(c.name), c.bytes);
        ArcFileTable t;
        qint32 offset = -1;
        Archive kind = Archive::rar;
        t.FindHeader(win(file), offset, kind);
        EXPECT_EQ(offset, c.offset) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    // A missing file changes neither argument.
    ArcFileTable t;
    // Start values that no search here would give, so any write to the arguments shows.
    qint32 offset = 77;
    Archive kind = Archive::cab;
    t.FindHeader(win(TestEnv::home() + QStringLiteral("/none.exe")), offset, kind);
    EXPECT_EQ(offset, 77);
    EXPECT_EQ(kind, Archive::cab);

    EXPECT_EQ(ArcFileTable::ExtFromArctype(Archive::arj), "arj");
    EXPECT_EQ(ArcFileTable::ExtFromArctype(static_cast<Archive>(4)), "");
}

TEST(ArchiveInsideAFile, ComplexPaths)
{
    const QString archive = TestEnv::writeFile(QStringLiteral("dir/a.rar"), twoFileRar());
    const QString w = win(archive);
    ArcFileTable t;
    QString file = QStringLiteral("untouched"), rest = QStringLiteral("untouched");
    // The path is split where the existing file ends: file gets the archive, rest the part inside
    // it without the leading separator. With nothing behind the archive, rest is set to an empty
    // string.
    EXPECT_TRUE(t.isArcComplexPath(w + QStringLiteral("\\docs\\a.txt"), file, rest));
    EXPECT_EQ(file, w);
    EXPECT_EQ(rest, "docs\\a.txt");
    EXPECT_TRUE(t.isArcComplexPath(w, file, rest));
    EXPECT_EQ(file, w);
    EXPECT_EQ(rest, "");

    // Set again because the successful calls above wrote to both. A folder, an empty path and an
    // archive that does not exist all give false, and must leave the two strings alone.
    file = rest = QStringLiteral("untouched");
    EXPECT_FALSE(t.isArcComplexPath(win(TestEnv::home() + QStringLiteral("/dir")), file, rest));
    EXPECT_FALSE(t.isArcComplexPath(QString(), file, rest));
    EXPECT_FALSE(t.isArcComplexPath(win(TestEnv::home() + QStringLiteral("/dir/none.zip\\x")), file, rest));
    EXPECT_EQ(file, "untouched");
    EXPECT_EQ(rest, "untouched");
}
