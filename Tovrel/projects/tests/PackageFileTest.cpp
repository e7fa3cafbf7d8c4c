// The package file byte for byte, damaged files, the header routines and free file names.

#include "Tovrel/projects/PackageEditor.h"
#include "Tovrel/projects/PackageFile.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/IconExtract.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Pkg;

namespace {

// Takes ints so that values above 127, such as 0xD2, can stand in the braces without a narrowing
// error; the cast to char then keeps the low eight bits.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int c : list)
        b.append(char(c));
    return b;
}

// A package "Тест" with two lines of comments, step 2 selected: an application step and a jump.
QByteArray workedExample()
{
    QByteArray b("SPKG");
    // The version takes four bytes with the low byte first. DamagedFilesKeepWhatCameBefore puts a
    // 2 here and expects BadVersion.
    b += bytes({1, 0, 0, 0});
    // Text is stored one byte to a letter in the Windows Cyrillic code page, so these four letters
    // take four bytes. A zero byte ends the text and a byte 12 closes the field.
    b += bytes({0xD2, 0xE5, 0xF1, 0xF2}) + bytes({0, 12});              // "Тест"
    b += QByteArray("a\r\nb") + bytes({0, 12});                          // comments
    // The selection is two bytes, low byte first, so 2, 0 means step 2. It stands after the header
    // fields and is not counted in the header length.
    b += bytes({2, 0, 12});                                              // selected step 2
    // A record is a keyword, a name and seven values, each ended by a zero byte, and then one 12
    // for the whole record. The kind is not stored as it stands: "Notepad.0" in workedSteps()
    // comes out as the word "exe".
    b += QByteArray("exe") + bytes({0}) + QByteArray("Notepad") + bytes({0});
    // An empty value is just its zero byte. The pair after the program path ends value 1 and is
    // the whole of the empty value 2; the pair after "1" ends value 6 and is the empty value 7.
    b += QByteArray("C:\\Windows\\notepad.exe") + bytes({0, 0}) + QByteArray("C:\\Windows") + bytes({0, 0})
         + QByteArray("0") + bytes({0}) + QByteArray("1") + bytes({0, 0, 12});
    b += QByteArray("goto") + bytes({0}) + bytes({0xCF, 0xE5, 0xF0, 0xE5, 0xF5, 0xEE, 0xE4}) + bytes({0}); // "Переход"
    // The first of the six zeros ends value 1, the other five are the empty values 2 to 6, and "x"
    // is value 7.
    b += QByteArray("1") + bytes({0, 0, 0, 0, 0, 0}) + QByteArray("x") + bytes({0, 12});
    return b;
}

// The same two steps as in workedExample(), as objects. The two must be changed together, because
// the byte for byte test builds one and compares it with the other.
std::vector<PackageStep> workedSteps()
{
    PackageStep app;
    app.name = QStringLiteral("Notepad");
    app.kind = QStringLiteral("Notepad.0");
    // Seven entries, with {} for an empty one. Their order is the order in the file, so entry 0
    // here is what v(1) returns.
    app.values = {QStringLiteral("C:\\Windows\\notepad.exe"), {}, QStringLiteral("C:\\Windows"), {},
                  QStringLiteral("0"), QStringLiteral("1"), {}};
    PackageStep jump;
    jump.name = QStringLiteral("Переход");
    jump.kind = kGoto;
    jump.values = {QStringLiteral("1"), {}, {}, {}, {}, {}, QStringLiteral("x")};
    return {app, jump};
}

// The home folder as a Windows path, the form the package code takes. TestEnv::readFile() is given
// the native path instead, so both forms of one file appear side by side in these tests.
QString winHome()
{
    return WinPath::fromNative(TestEnv::home());
}

} // namespace

TEST(PackageFile, WorkedExampleIsWrittenByteForByte)
{
    EXPECT_EQ(PackageFile::build(QStringLiteral("Тест"), QStringLiteral("a\r\nb"), 2, workedSteps()), workedExample());
}

TEST(PackageFile, WorkedExampleReadsBack)
{
    PackageData d;
    int header = 0;
    ASSERT_EQ(PackageFile::parse(workedExample(), d, &header), PackageFile::Ok);
    EXPECT_EQ(d.title, QStringLiteral("Тест"));
    EXPECT_EQ(d.comments, QStringLiteral("a\r\nb"));
    EXPECT_EQ(d.selected, 2);
    // Magic, version, four title bytes, their 0 and 12, four bytes of comments, their 0 and 12: 20
    // in all. The offset therefore points at the selection, not at the first record.
    EXPECT_EQ(header, 4 + 4 + 4 + 2 + 4 + 2);
    ASSERT_EQ(d.records.size(), 2u);
    EXPECT_EQ(d.records[0].keyword, QStringLiteral("exe"));
    EXPECT_EQ(d.records[1].keyword, QStringLiteral("goto"));
    EXPECT_EQ(d.records[1].step.name, QStringLiteral("Переход"));
    // v() counts from 1. Value 7 is the last one, so a reader that lost or added a zero byte on
    // the way would miss the "x" here.
    EXPECT_EQ(d.records[1].step.v(7), QStringLiteral("x"));
}

TEST(PackageFile, EveryKindSurvivesSaveAndRead)
{
    // The empty kind at the end stands for a step without a picture. It is saved as "exe", so its
    // kind is not compared after reading.
    const QStringList kinds = {kMsgbox, kGoto, kExit, kPause, kSelector, kEnd, kNop, kSelect, QString()};
    PackageEditor ed;
    for (int i = 0; i < kinds.size(); ++i) {
        PackageStep s;
        s.name = QStringLiteral("Пункт %1").arg(i);
        s.kind = kinds[i];
        // Each value holds its step and its own number, such as "3-5" for value 5 of the step with
        // index 3, so a swapped or shifted value shows up in the comparison.
        for (int k = 1; k <= 7; ++k)
            s.v(k) = QStringLiteral("%1-%2").arg(i).arg(k);
        ed.list().append(s);
    }
    ed.list().select(4);
    ed.PackTitle = QStringLiteral("Все виды");
    // A line break inside the comments must come back unchanged; a field ends at its zero byte,
    // not at the end of a line.
    ed.Comments = QStringLiteral("строка 1\r\nстрока 2");
    const QString path = winHome() + QStringLiteral("\\package.dat");
    ASSERT_TRUE(ed.SavePackage(path));
    EXPECT_TRUE(Files::nativeAttributes(WinPath::toNative(path)) & Files::vbHidden);

    // A second editor reads the file, so nothing compared below can come from what the first one
    // still holds in memory.
    PackageEditor back;
    ASSERT_EQ(back.ReadPackage(path), PackageFile::Ok);
    EXPECT_EQ(back.PackTitle, ed.PackTitle);
    EXPECT_EQ(back.Comments, ed.Comments);
    EXPECT_EQ(back.caption(), ed.PackTitle);
    EXPECT_EQ(back.folderPath, winHome());
    EXPECT_EQ(back.FName, QStringLiteral("package.dat"));
    ASSERT_EQ(back.list().count(), kinds.size());
    EXPECT_EQ(back.list().selected(), 4);
    // The kinds count from 0 and the steps of the list from 1, hence i + 1.
    for (int i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(back.list().at(i + 1).name, ed.list().at(i + 1).name);
        EXPECT_EQ(back.list().at(i + 1).values, ed.list().at(i + 1).values);
        if (!kinds[i].isEmpty()) {
            EXPECT_EQ(back.list().at(i + 1).kind, kinds[i]);
        }
    }
}

// An application step named as a built-in picture, with no icon number, keeps its own picture
// and stays an application step through a save: its key is not that of the built-in kind.
TEST(PackageFile, AnApplicationNamedAsABuiltInKindStaysAnApplication)
{
    // One plain colour, so that a single pixel is enough to tell this picture from a built-in one.
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    TestEnv::writeFile("prog.ico", IconExtract::writeIco({red}));
    const QString home = winHome();
    PackageStep app;
    app.kind = QStringLiteral("prog.exe");
    // The name is the key of the built-in jump picture. A picture key made from the name alone
    // would collide with it.
    app.name = kGoto;
    app.v(1) = home + QStringLiteral("\\prog");
    app.v(4) = home + QStringLiteral("\\prog.ico");
    const QString path = home + QStringLiteral("\\package.dat");
    // The package is built directly and not saved by an editor, so the first pass already has to
    // find the picture from value 4.
    TestEnv::writeFile("package.dat", PackageFile::build(QStringLiteral("P"), {}, 1, {app}));
    // The second pass reads what the first one saved, which shows that the save wrote an
    // application step.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        PackageEditor ed;
        ASSERT_EQ(ed.ReadPackage(path), PackageFile::Ok);
        ASSERT_EQ(ed.list().count(), 1);
        const QString key = ed.list().at(1).kind;
        // With the key kGoto the save would write the word "goto", and the next reading would give
        // a jump instead of a program.
        EXPECT_NE(key, kGoto);
        ASSERT_TRUE(ed.appIcons().contains(key));
        EXPECT_EQ(ed.appIcons().value(key).pixelColor(16, 16), QColor(Qt::red));
        ASSERT_TRUE(ed.SavePackage(path));
    }
}

TEST(PackageFile, KeywordsInAnyCaseAndUnknownWords)
{
    bool app = false;
    EXPECT_EQ(kindOfKeyword(QStringLiteral("MSG")), kMsgbox);
    EXPECT_EQ(kindOfKeyword(QStringLiteral("SeLeCtOr")), kSelector);
    // An application has no fixed kind, so the result is empty just as for an unknown word. Only
    // the flag tells the two apart.
    EXPECT_EQ(kindOfKeyword(QStringLiteral("EXE"), &app), QString());
    EXPECT_TRUE(app);
    // The flag is still true from the call before, so this also checks that an unknown word sets
    // it back to false.
    EXPECT_EQ(kindOfKeyword(QStringLiteral("batch"), &app), QString());
    EXPECT_FALSE(app);
    // a step without a picture, and one under an unknown key, are written as "exe"
    EXPECT_EQ(keywordOfKind(QString()), QStringLiteral("exe"));
    EXPECT_EQ(keywordOfKind(QStringLiteral("msgbox")), QStringLiteral("exe"));
}

TEST(PackageFile, DamagedFilesKeepWhatCameBefore)
{
    const QByteArray good = workedExample();
    // The first record ends where the word "goto" begins, so this offset cuts the file cleanly
    // between the two records.
    const int firstRecordEnd = int(good.indexOf("goto"));
    struct Case {
        const char *what;
        QByteArray image;
        PackageFile::Status status;
        // A record counts as soon as its name is complete. Cut in value 3 it is kept, but cut
        // after one letter of the name, at firstRecordEnd + 6 (the word, its zero and one byte),
        // it is dropped.
        int records;
        // The title counts as read once its zero byte is found, even if the 12 behind it is wrong.
        bool title;
    };
    // The cuts follow the layout of workedExample(). Offset 10 is two letters into the title, 13
    // is the 12 after the title, and 20 is the end of the header. In the last case the nine zeros
    // are the end of the keyword, an empty name and seven empty values; the valid jump behind them
    // is not read, yet the status is Ok.
    const Case cases[] = {
        {"empty file", QByteArray(), PackageFile::BadMagic, 0, false},
        {"three bytes", QByteArray("SPK"), PackageFile::BadMagic, 0, false},
        {"other magic", QByteArray("WELK") + good.mid(4), PackageFile::BadMagic, 0, false},
        {"version cut", good.left(6), PackageFile::BadVersion, 0, false},
        {"version 2", QByteArray("SPKG") + bytes({2, 0, 0, 0}) + good.mid(8), PackageFile::BadVersion, 0, false},
        {"title without end", good.left(10), PackageFile::Damaged, 0, false},
        {"no 12 after title", good.left(13) + bytes({7}) + good.mid(14), PackageFile::Damaged, 0, true},
        {"selection cut", good.left(20), PackageFile::Damaged, 0, true},
        {"record cut in value 3", good.left(good.indexOf("C:\\Windows\\notepad.exe") + 24), PackageFile::Damaged, 1, true},
        {"second record without 12", good.left(good.size() - 1) + bytes({13}), PackageFile::Damaged, 2, true},
        {"second record cut in name", good.left(firstRecordEnd + 6), PackageFile::Damaged, 1, true},
        {"a step without a name ends the reading",
         good.left(firstRecordEnd) + QByteArray("nop") + bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 12}) + good.mid(firstRecordEnd),
         PackageFile::Ok, 1, true},
    };
    for (const Case &c : cases) {
        PackageData d;
        EXPECT_EQ(PackageFile::parse(c.image, d), c.status) << c.what;
        EXPECT_EQ(int(d.records.size()), c.records) << c.what;
        EXPECT_EQ(d.hasTitle, c.title) << c.what;
    }
}

TEST(PackageFile, ReaderOfTheWindowOnDamagedFiles)
{
    const QString folder = winHome();
    // A record cut before its fifth value: loaded with the values before the cut and no picture.
    QByteArray cut = workedExample();
    cut = cut.left(cut.indexOf("goto")) + QByteArray("goto") + bytes({0}) + QByteArray("J") + bytes({0})
          + QByteArray("3") + bytes({0}) + QByteArray("x");
    TestEnv::writeFile(QStringLiteral("package.dat"), cut);
    PackageEditor ed;
    // An earlier title, so that the check below can tell that the title of a damaged file is taken
    // over.
    ed.PackTitle = QStringLiteral("old");
    // The answer has to be ready before the call, because ReadPackage() shows its message box
    // before it returns.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("повреждён"));
    EXPECT_EQ(ed.ReadPackage(folder + QStringLiteral("\\package.dat")), PackageFile::Damaged);
    ASSERT_EQ(ed.list().count(), 2);
    EXPECT_EQ(ed.list().at(2).name, QStringLiteral("J"));
    EXPECT_EQ(ed.list().at(2).v(1), QStringLiteral("3"));
    // The keyword "goto" was read in full, but a record that is not whole gets no kind and so
    // cannot act as a jump.
    EXPECT_EQ(ed.list().at(2).kind, QString());
    EXPECT_EQ(ed.PackTitle, QStringLiteral("Тест"));

    // Saving over it keeps the damaged original beside it.
    ASSERT_TRUE(ed.SavePackage(folder + QStringLiteral("\\package.dat")));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/package.dat.bad")), cut);

    // A wrong version leaves list, title and comments, and shows the format read.
    TestEnv::writeFile(QStringLiteral("package1.dat"), QByteArray("SPKG") + bytes({2, 0, 0, 0}) + workedExample().mid(8));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("формат"));
    EXPECT_EQ(ed.ReadPackage(folder + QStringLiteral("\\package1.dat")), PackageFile::BadVersion);
    EXPECT_EQ(ed.list().count(), 2);
    // The name changes even though the contents were refused, so the editor now stands on the file
    // of the other format. The saves below rely on this.
    EXPECT_EQ(ed.FName, QStringLiteral("package1.dat"));
    EXPECT_EQ(ed.v1, 2);

    // Leaving it writes nothing over the file of another format, nor deletes it.
    const QByteArray v2 = TestEnv::readFile(TestEnv::home() + QStringLiteral("/package1.dat"));
    EXPECT_FALSE(ed.SavePackage(folder + QStringLiteral("\\package1.dat")));
    // An empty list is the second way out of this file: cmdSave_Click() now has no steps to write,
    // and the file must still be there with the same bytes.
    ed.list().clear();
    ed.cmdSave_Click();
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/package1.dat")), v2);

    // A missing file changes nothing.
    EXPECT_EQ(ed.ReadPackage(folder + QStringLiteral("\\package9.dat")), PackageFile::Missing);
    // Unlike the refused version, a missing file does not even change the name.
    EXPECT_EQ(ed.FName, QStringLiteral("package1.dat"));
}

TEST(PackageFile, SelectionOutsideTheListSelectsNothing)
{
    // The list has two steps: 0 is below it, 3 is one past its end, and -1 is written as the bytes
    // FF FF.
    for (int selected : {0, 3, -1}) {
        QByteArray b = workedExample();
        // The first place with 2, 0, 12 is the selection field. Only its first two bytes are
        // replaced, so the closing 12 stays and the file is still read as Ok.
        const int at = int(b.indexOf(bytes({2, 0, 12})));
        b[at] = char(selected & 0xFF);
        b[at + 1] = char((selected >> 8) & 0xFF);
        TestEnv::writeFile(QStringLiteral("package.dat"), b);
        PackageEditor ed;
        ASSERT_EQ(ed.ReadPackage(winHome() + QStringLiteral("\\package.dat")), PackageFile::Ok);
        EXPECT_EQ(ed.list().selected(), 0) << selected;
    }
}

TEST(PackageFile, EmptyTitleLeavesCaption)
{
    TestEnv::writeFile(QStringLiteral("package.dat"), PackageFile::build({}, {}, 1, workedSteps()));
    PackageEditor ed;
    ASSERT_EQ(ed.ReadPackage(winHome() + QStringLiteral("\\package.dat")), PackageFile::Ok);
    // The caption of a new editor stays, because an empty title would leave the window without a
    // name.
    EXPECT_EQ(ed.caption(), QStringLiteral("Пакет"));
}

TEST(PackageFile, ReadOnlyFileIsNotReplaced)
{
    const QString native = TestEnv::writeFile(QStringLiteral("package.dat"), workedExample());
    // The attributes are set after the file has its contents, since a read-only file could not be
    // filled any more.
    ASSERT_TRUE(Files::setNativeAttributes(native, Files::vbReadOnly | Files::vbHidden));
    PackageEditor ed;
    ed.list().append(workedSteps()[1]);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не сохранён"));
    EXPECT_FALSE(ed.SavePackage(winHome() + QStringLiteral("\\package.dat")));
    // A refused save must leave the old bytes whole, and the next check shows that no temporary
    // file stays beside them.
    EXPECT_EQ(TestEnv::readFile(native), workedExample());
    EXPECT_FALSE(QFile::exists(native + QStringLiteral(".tmp~")));
}

// A link planted under a name a writer might use for its temporary file is never followed;
// the new file's name is synced to the disk with its folder.
TEST(PackageFile, WriterFollowsNoPlantedLinkAndSyncsTheFolder)
{
    const QString native = TestEnv::writeFile(QStringLiteral("pk/package.dat"), "old");
    const QString victim = TestEnv::writeFile(QStringLiteral("victim.txt"), "keep");
    ASSERT_TRUE(QFile::link(victim, native + QStringLiteral(".tmp~")));
    const QString file = WinPath::fromNative(native);
    // The counter is shared by the whole process, so only the difference from this value means
    // anything.
    const quint64 syncs = AtomicFile::folderSyncCount();
    ASSERT_TRUE(PackageFile::write(file, workedExample()));
    EXPECT_EQ(TestEnv::readFile(victim), "keep");
    EXPECT_EQ(TestEnv::readFile(native), workedExample());
    EXPECT_EQ(AtomicFile::folderSyncCount(), syncs + 1);
    // The two entries are the package and the planted link; a forgotten temporary file would be
    // the third. The Hidden filter is needed because the written package is hidden.
    EXPECT_EQ(QDir(TestEnv::home() + QStringLiteral("/pk")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_EQ(Files::nativeAttributes(native) & Files::vbHidden, Files::vbHidden);
}

TEST(PackageFile, FreeNamesAndNumberParts)
{
    const QString folder = winHome();
    // The number to begin with goes in, and the number after the one used comes out. 0 stands for
    // the plain name, so package.dat gives back 1 and package1.dat gives back 2.
    int start = 0;
    EXPECT_EQ(FreePackageFileName(folder, start), QStringLiteral("package.dat"));
    EXPECT_EQ(start, 1);
    TestEnv::writeFile(QStringLiteral("package.dat"), "x");
    start = 0;
    EXPECT_EQ(FreePackageFileName(folder, start), QStringLiteral("package1.dat"));
    EXPECT_EQ(start, 2);
    TestEnv::writeFile(QStringLiteral("package1.dat"), "x");
    TestEnv::writeFile(QStringLiteral("package3.dat"), "x");
    start = 0;
    // With no number, 1 and 3 taken, the search from 0 stops at the first gap.
    EXPECT_EQ(FreePackageFileName(folder, start), QStringLiteral("package2.dat"));
    // Beginning at 3 passes over the free package2.dat: 3 is taken, 4 is free, and 5 is handed
    // back.
    start = 3;
    EXPECT_EQ(FreePackageFileName(folder, start), QStringLiteral("package4.dat"));
    EXPECT_EQ(start, 5);
    EXPECT_EQ(PackageNumberPart(QStringLiteral("package12.dat")), QStringLiteral("12"));
    EXPECT_EQ(PackageNumberPart(QStringLiteral("package.dat")), QString());
    // A name of another pattern gives the same empty text as package.dat, so an empty result does
    // not prove that the file is a package.
    EXPECT_EQ(PackageNumberPart(QStringLiteral("pkg.dat")), QString());
}

TEST(PackageFile, HeaderRoutinesKeepTheStepsByteForByte)
{
    const QString file = winHome() + QStringLiteral("\\package.dat");
    TestEnv::writeFile(QStringLiteral("package.dat"), workedExample());
    QString name = QStringLiteral("given"), comments;
    int length = 0;
    ReadPackageHeader(file, name, comments, length);
    EXPECT_EQ(name, QStringLiteral("Тест"));
    EXPECT_EQ(comments, QStringLiteral("a\r\nb"));
    EXPECT_EQ(length, 20);

    // An empty target is the file itself, handed back.
    QString target;
    ASSERT_TRUE(WritePackageHeader(QStringLiteral("Новое"), file, true, target, QStringLiteral("c")));
    EXPECT_EQ(target, file);
    const QByteArray after = TestEnv::readFile(TestEnv::home() + QStringLiteral("/package.dat"));
    // The new title has 5 letters and the comments 1, so the search starts at 8 + 5 + 2 + 1 = 16,
    // where the comments end. The rest begins at 18, and it must equal what stood behind the 20
    // bytes of the old header: the selection and both records.
    EXPECT_EQ(after.mid(after.indexOf(bytes({0, 12}), 8 + 5 + 2 + 1) + 2), workedExample().mid(20));
    ReadPackageHeader(file, name, comments, length);
    EXPECT_EQ(name, QStringLiteral("Новое"));
    EXPECT_EQ(comments, QStringLiteral("c"));

    // no valid header: nothing is rewritten; a missing file empties the name
    TestEnv::writeFile(QStringLiteral("package2.dat"), "SPKG\x02");
    name = QStringLiteral("given");
    ReadPackageHeader(winHome() + QStringLiteral("\\package2.dat"), name, comments, length);
    EXPECT_EQ(name, QStringLiteral("given"));
    // The earlier call left a path in the target, and a target that is not empty would be taken as
    // a place to write to.
    target.clear();
    EXPECT_FALSE(WritePackageHeader(QStringLiteral("x"), winHome() + QStringLiteral("\\package2.dat"), false, target, {}));
    // a file that is no package yet: the header goes in front of all it held
    TestEnv::writeFile(QStringLiteral("package3.dat"), "exe\x0c");
    target.clear();
    ASSERT_TRUE(WritePackageHeader(QStringLiteral("Новый"), winHome() + QStringLiteral("\\package3.dat"), true, target, QStringLiteral("c")));
    length = 0;
    ReadPackageHeader(winHome() + QStringLiteral("\\package3.dat"), name, comments, length);
    EXPECT_EQ(name, QStringLiteral("Новый"));
    // The length returned by the reader is the size of the new header, so everything behind it
    // must be the old four bytes.
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/package3.dat")).mid(length), QByteArray("exe\x0c"));
    ReadPackageHeader(winHome() + QStringLiteral("\\none.dat"), name, comments, length);
    EXPECT_EQ(name, QString());
}

// A header cut short: the length reached so far, the fields read so far, the rest as it was.
TEST(PackageFile, AHeaderCutShortGivesTheLengthReadSoFar)
{
    // The length grows only by parts that are complete: 4 for the magic, 4 for a right version,
    // then a text with its zero, then its 12. "Na" without its zero stays at 8, with the zero it
    // is 11, with the 12 it is 12. The text itself is handed over once its zero is found.
    const struct {
        const char *what;
        // Images with zero bytes inside are given an explicit length, because the plain conversion
        // from a literal stops at the first zero. The literal is split before "Co" since the C
        // would otherwise be read as part of the hex number.
        QByteArray bytes;
        int length;  // -1: left as it was
        const char *name, *comments;
    } cases[] = {
        {"no package", "MZ\x90\x00", -1, "старое", "старые"},
        {"magic alone", "SPKG", 4, "старое", "старые"},
        {"a wrong version", QByteArray("SPKG\x02\x00\x00\x00Nam", 11), 4, "старое", "старые"},
        {"the name cut", QByteArray("SPKG\x01\x00\x00\x00Na", 10), 8, "старое", "старые"},
        {"the name without its 12", QByteArray("SPKG\x01\x00\x00\x00Na\x00", 11), 11, "Na", "старые"},
        {"the comments cut", QByteArray("SPKG\x01\x00\x00\x00Na\x00\x0c" "Co", 14), 12, "Na", "старые"},
        {"the comments without their 12", QByteArray("SPKG\x01\x00\x00\x00Na\x00\x0c" "Co\x00", 15), 15, "Na", "Co"},
        {"whole", QByteArray("SPKG\x01\x00\x00\x00Na\x00\x0c" "Co\x00\x0cSTEP", 20), 16, "Na", "Co"},
    };
    for (const auto &c : cases) {
        TestEnv::writeFile(QStringLiteral("package.dat"), c.bytes);
        QString name = QStringLiteral("старое"), comments = QStringLiteral("старые");
        // A value the reader cannot return, so an untouched length is told apart from a length of
        // 0.
        int length = -1;
        ReadPackageHeader(winHome() + QStringLiteral("\\package.dat"), name, comments, length);
        EXPECT_EQ(length, c.length) << c.what;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.what;
        EXPECT_EQ(comments, QString::fromUtf8(c.comments)) << c.what;
    }
}

TEST(PackageFile, ReadBatAppendsOneStepPerLine)
{
    // Four lines: "first", an empty one, "third" and "fourth". A CR with LF is one break, a CR
    // alone is a break too, and the break at the end adds no fifth line.
    TestEnv::writeFile(QStringLiteral("run.bat"), "first\r\n\r\nthird\rfourth\r\n");
    PackageEditor ed;
    ed.list().append(workedSteps()[1]);
    ed.ReadBat(winHome() + QStringLiteral("\\run.bat"));
    // One step was there before and four are added behind it, so the file begins at position 2.
    ASSERT_EQ(ed.list().count(), 5);
    EXPECT_EQ(ed.list().at(2).name, QStringLiteral("first"));
    EXPECT_EQ(ed.list().at(3).name, QString());
    EXPECT_EQ(ed.list().at(5).name, QStringLiteral("fourth"));
    EXPECT_EQ(keywordOfKind(ed.list().at(5).kind), QStringLiteral("exe"));
}
