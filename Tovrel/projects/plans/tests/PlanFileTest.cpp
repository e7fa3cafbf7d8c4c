/*
 * Checks the binary plan file from both sides: bytes written by the plan code are compared with
 * strings built by hand, and hand-built, cut or altered bytes are given to the decoder. Bytes
 * assembles the fields in file order, PlanFile::encode and decode turn a PlanModel into bytes and
 * back, and PlanController is driven through Form_Load and Form_QueryUnload where the file on disk
 * matters. The remaining tests cover the SubPrj helpers for file names and titles and the date
 * texts of PlanDates. Offsets and sizes are worked out from the version 2 header, so a change of
 * layout has to reach the builders and the offsets alike.
 */
#include "PlanTestSupport.h"

#include "Platform/Files/FileAttributes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Settings/CodePage.h"

#include <QDateTime>
#include <QtEndian>
#include <limits>

namespace {

// Builds a file image field by field; every method returns the builder, so a chain reads in file
// order, with no padding between fields.
struct Bytes {
    QByteArray b;
    Bytes &raw(const QByteArray &x) { b += x; return *this; }
    Bytes &u8(int v) { b += char(quint8(v)); return *this; }
    Bytes &i16(qint16 v) { char x[2]; qToLittleEndian(v, x); b.append(x, 2); return *this; }
    Bytes &i32(qint32 v) { char x[4]; qToLittleEndian(v, x); b.append(x, 4); return *this; }
    // Copies the double as it lies in memory, so the result matches the little-endian file on a
    // little-endian machine.
    Bytes &f64(double v) { b.append(reinterpret_cast<const char *>(&v), 8); return *this; }
    // The 16-bit length counts ANSI bytes and no terminator follows; an empty text is therefore
    // two zero bytes.
    Bytes &text(const QString &t) { const QByteArray a = CodePage::toAnsi(t); i16(qint16(a.size())); b += a; return *this; }
    Bytes &zeros(int n) { b += QByteArray(n, '\0'); return *this; }
};

} // namespace

// A new plan with its one empty task, saved: header, 13 column blocks, one row of 43 bytes.
TEST_F(PlanFixture, NewPlanIsWrittenByteForByte)
{
    ctl->Form_Load();
    ctl->grid().setRow(1);
    ctl->grid().setCol(4);
    ctl->mnuSprjSave_Click();

    Bytes e;
    // The 16-bit field after the version is the size of the title field including its length: 11
    // letters + 2 = 13, equal to the column count by coincidence. Then come the total column
    // width, 487 + 1899 + 7350 = 9736, the total row height, 13 columns and 2 rows with the header
    // row counted. One height percentage per row follows (50 percent of 960 is 480), then the
    // selected cell, column 4 before row 1.
    e.raw("SPRJ").i32(2).i16(13).i32(487 + 3 * 633 + 7350).i32(960).i32(13).i32(2).u8(50).u8(50).i32(4).i32(1)
        .text(QStringLiteral("План работы"));
    const QStringList heads{QStringLiteral("№"), QStringLiteral("Приоритет"), QStringLiteral("Тип Запуска"),
                            QStringLiteral("Состояние задачи"), QStringLiteral("Наименование")};
    // Rounded percentages of 9736: 487 gives 5, 633 gives 6.5 and is stored as 7, 7350 gives 75.
    // They add up to 101, so the widths cannot be checked by summing them to 100.
    const int widths[] = {5, 7, 7, 7, 75};
    // One type code per column; it decides how the column's cells are laid out in each row, for
    // example 10 as a 4-byte number, 50 as a text and 23 as an 8-byte date.
    const int types[] = {10, 130, 120, 150, 50, 23, 23, 23, 3, 100, 1, 90, 110};
    for (int c = 0; c < 13; ++c) {
        // Columns 5 to 12 have no heading, a zero flag and zero width; value() returns an empty
        // string past the end of the list.
        e.raw("CLMN").text(heads.value(c)).u8(c < 5 ? 255 : 0).u8(c < 5 ? widths[c] : 0).u8(types[c]).i16(0);
    }
    const int cellsAt = e.b.size();
    // 4 for the number, 3 single bytes, 2 for the empty name, 24 for three dates, 4 + 1 + 1, and 2
    // + 2 for the empty target texts make 43.
    e.i32(1).u8(0).u8(0).u8(0).text({}).f64(0).f64(0).f64(0).i32(0).u8(0).u8(0).text({}).text({});
    EXPECT_EQ(e.b.size() - cellsAt, 43);

    const QString file = nativeFile("SubPrj.dat");
    EXPECT_EQ(TestEnv::readFile(file).toHex(' '), e.b.toHex(' '));
    EXPECT_EQ(Files::GetAttr(WinPath::fromNative(file)) & Files::vbHidden, Files::vbHidden);
    EXPECT_EQ(host.log.filter("AddPlan").value(0), QStringLiteral("AddPlan:План работы|SubPrj.dat"));
}

// One controller saves on unload and a second one reads the file, so whatever the second shows has
// passed through the bytes. Values are checked both as grid text and as tags, since a cell carries
// the two separately.
TEST_F(PlanFixture, TasksSurviveSaveAndLoad)
{
    ctl->Form_Load();
    addTasks({QStringLiteral("Позвонить"), QStringLiteral("Отчёт")});
    PlanModel &p = ctl->plan();
    FlexGridModel &g = ctl->grid();
    g.setRow(2);
    p.setPriority(5);
    p.setLaunchType(3);
    // The two numbers fit their stored cells: column 8 takes four bytes, column 10 one unsigned
    // byte, where 200 would turn negative if read as signed.
    g.setTextMatrix(2, Plan::colSpare8, "123456");
    g.setTextMatrix(2, Plan::colSpare10, "200");
    g.setTextMatrix(2, Plan::colTarget, "Word");
    g.setTextMatrix(2, Plan::colTargetExt, "lnk");
    p.setTag(Plan::colKind, 2, 3);
    g.setRow(2);
    ctl->txtDate_Change(0, "05.03.2025 9:07:00");
    ctl->txtDate_Change(1, "not a date");
    ctl->mnuSprjTaskStatReady_Click();
    ctl->Form_QueryUnload();

    PlanController again(host);
    host.dir1 = folder();
    again.Form_Load();
    const FlexGridModel &h = again.grid();
    ASSERT_EQ(h.Rows(), 3);
    EXPECT_EQ(h.TextMatrix(1, 4), QStringLiteral("Позвонить"));
    EXPECT_EQ(h.TextMatrix(2, 4), QStringLiteral("Отчёт"));
    EXPECT_EQ(h.TextMatrix(2, 0), "2");
    EXPECT_EQ(again.plan().tag(Plan::colPriority, 2).toInt(), 5);
    // The picture index is the priority plus one: 5 shows picture 6.
    EXPECT_EQ(h.cell(2, Plan::colPriority).picture, 6);
    EXPECT_EQ(again.plan().tag(Plan::colLaunchType, 2).toInt(), 3);
    EXPECT_EQ(h.TextMatrix(2, Plan::colState), QStringLiteral("выполнена"));
    EXPECT_EQ(h.TextMatrix(2, Plan::colStart), "05.03.2025 9:07:00");
    EXPECT_EQ(h.TextMatrix(2, Plan::colEnd), "");  // no date is stored as 0
    EXPECT_EQ(h.TextMatrix(2, Plan::colSpare8), "123456");
    EXPECT_EQ(h.TextMatrix(2, Plan::colSpare10), "200");
    EXPECT_EQ(again.plan().tag(Plan::colKind, 2).toInt(), 3);
    EXPECT_EQ(h.TextMatrix(2, Plan::colTarget), "Word");
    // The caption shows the plan's folder relative to the projects root, after the title.
    EXPECT_EQ(again.frame().caption, QStringLiteral("План работы   [A\\B]"));
    again.Form_QueryUnload();
}

// Every cut of a valid file and a few impossible values are refused; the plan stays as it was.
TEST_F(PlanFixture, DamagedFilesAreRefused)
{
    ctl->Form_Load();
    addTasks({QStringLiteral("один"), QStringLiteral("два")});
    PlanModel &p = ctl->plan();
    const QByteArray good = PlanFile::encode(p, QStringLiteral("План"));
    // The decoder has to finish checking before it touches the model: "keep" and the two rows
    // would be lost if it filled the grid first and failed halfway. Each length gets a fresh
    // model, so one cut cannot hide the effect of another.
    for (int n = 0; n < good.size(); ++n) {
        PlanModel m;
        m.grid().setTextMatrix(1, 4, "keep");
        EXPECT_THROW(PlanFile::decode(good.left(n), m), Vb::VbError) << n;
        EXPECT_EQ(m.grid().TextMatrix(1, 4), "keep");
        EXPECT_EQ(m.grid().Rows(), 2);
    }
    struct Case { const char *what; int offset; QByteArray bytes; };
    const int R = 3;
    // 26 fixed bytes, one height byte for each of the R rows and 8 bytes for the selected cell
    // precede the title's length: 34 + 3 = 37.
    const int titleAt = 34 + R;
    // The column count lies at offset 18 and the row count at 22. The bytes are little-endian, so
    // ffffff7f is the largest 32-bit number, ffffffff is -1 and a length of 00ff is -256.
    const QList<Case> cases{
        {"rows huge", 22, QByteArray::fromHex("ffffff7f")},
        {"rows negative", 22, QByteArray::fromHex("ffffffff")},
        {"columns zero", 18, QByteArray::fromHex("00000000")},
        {"title length negative", titleAt, QByteArray::fromHex("00ff")},
    };
    for (const Case &c : cases) {
        QByteArray bad = good;
        bad.replace(c.offset, c.bytes.size(), c.bytes);
        PlanModel m;
        EXPECT_THROW(PlanFile::decode(bad, m), Vb::VbError) << c.what;
    }
    // A priority outside its list: the first task's priority byte.
    PlanModel ok;
    // The unaltered bytes must decode, which pins the next failure on the one changed byte.
    PlanFile::decode(good, ok);
    QByteArray bad = good;
    // Counted back from the end: the names take 4 and 3 ANSI bytes and the other texts are empty.
    // Adding 4 to the row's start skips its number and reaches the priority.
    const int firstRow = good.size() - (43 + 4) - (43 + 3);  // rows of 43 bytes plus their texts
    bad[firstRow + 4] = char(9);
    PlanModel m;
    EXPECT_THROW(PlanFile::decode(bad, m), Vb::VbError);
}

TEST_F(PlanFixture, DamagedPlanIsShownEmptyAndNeverOverwritten)
{
    // 14 bytes that pass the magic and version and break off inside the header, after the total
    // width.
    const QByteArray junk = QByteArray("SPRJ") + QByteArray::fromHex("02000000 0d00 00000000");
    TestEnv::writeFile("Projects/A/B/SubPrj.dat", junk);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("ReadSprj"));
    ctl->Form_Load();
    EXPECT_EQ(ctl->grid().Rows(), 2);
    // The edit would normally make the unload save the plan; after a failed read the bytes on disk
    // must stay as they were, even though the grid looks like a new plan.
    ctl->Text1_Change("typed");
    ctl->Form_QueryUnload();
    EXPECT_EQ(TestEnv::readFile(nativeFile("SubPrj.dat")), junk);
}

// In version 1, texts end with a zero byte instead of starting with a length, and the title sits
// in a field of fixed size: 3 letters, the zero and one spare byte make the 5 given after the
// version.
TEST_F(PlanFixture, VersionOneFileIsRead)
{
    Bytes v;
    v.raw("SPRJ").i32(1).i16(5).i32(1000).i32(480).i32(2).i32(2).u8(50).u8(50).i32(1).i32(1)
        .raw(CodePage::toAnsi(QStringLiteral("Мой"))).u8(0).u8(0xAA);  // one byte of the field left over
    v.raw("CLMN").raw("N").u8(0).u8(0).u8(10).u8(10).i16(0);
    v.raw("CLMN").raw(CodePage::toAnsi(QStringLiteral("Текст"))).u8(0).u8(0).u8(90).u8(50).i16(0);
    v.i32(7).raw("abc").u8(0);
    PlanModel m;
    const PlanFile::ReadResult r = PlanFile::decode(v.b, m);
    EXPECT_EQ(r.version, 1);
    EXPECT_EQ(r.title, QStringLiteral("Мой"));
    // Two stored columns become three in the grid: the model keeps one more column than the file
    // has.
    EXPECT_EQ(m.grid().Cols(), 3);
    EXPECT_EQ(m.grid().TextMatrix(0, 1), QStringLiteral("Текст"));
    EXPECT_EQ(m.grid().TextMatrix(1, 0), "7");
    EXPECT_EQ(m.grid().TextMatrix(1, 1), "abc");
    // 90 percent of the total width 1000.
    EXPECT_EQ(m.grid().ColWidth(1), 900);
    // The quick title lookup returns an empty text for version 1, although decode does find the
    // title.
    EXPECT_EQ(SubPrj::ReadPlanTitle(WinPath::fromNative(TestEnv::writeFile("v1.dat", v.b))), "");
}

TEST_F(PlanFixture, PlanFileHelpers)
{
    struct Case { const char *bytes; bool plan; };
    // The magic is compared with case, and its four bytes alone are enough to count as a plan; the
    // title lookup still has to cope with the missing header and returns an empty text.
    for (const Case &c : {Case{"SPR", false}, Case{"SPRJ", true}, Case{"sprjxxxx", false}, Case{"SPRJ and more", true}}) {
        const QString f = WinPath::fromNative(TestEnv::writeFile("h/x.dat", c.bytes));
        EXPECT_EQ(SubPrj::IsPlanFile(f), c.plan) << c.bytes;
        EXPECT_EQ(SubPrj::ReadPlanTitle(f), "") << c.bytes;
    }
    EXPECT_FALSE(SubPrj::IsPlanFile(folder() + "\\none.dat"));

    // The index is both input and output: the search starts at it, 0 stands for the name without a
    // number, and it comes back one past the number used.
    qint32 index = 0;
    EXPECT_EQ(SubPrj::FreePlanFileName(folder(), index), "subprj.dat");
    EXPECT_EQ(index, 1);
    TestEnv::writeFile("Projects/A/B/subprj.dat", "SPRJ");
    index = 5;
    EXPECT_EQ(SubPrj::FreePlanFileName(folder(), index), "subprj5.dat");
    EXPECT_EQ(index, 6);
    TestEnv::writeFile("Projects/A/B/subprj1.dat", "SPRJ");
    index = 0;
    EXPECT_EQ(SubPrj::FreePlanFileName(folder(), index), "subprj2.dat");
    EXPECT_EQ(index, 3);
    // subprj2.dat was never created, yet the next call moves on to 3, because the returned index
    // carries the search forward.
    EXPECT_EQ(SubPrj::FreePlanFileName(folder(), index), "subprj3.dat");
}

TEST_F(PlanFixture, RetitlingKeepsEveryCell)
{
    ctl->Form_Load();
    addTasks({QStringLiteral("задача"), QStringLiteral("ещё")});
    const QByteArray before = PlanFile::encode(ctl->plan(), QStringLiteral("Короткий"));
    QString plan = WinPath::fromNative(TestEnv::writeFile("Projects/A/B/subprj1.dat", before));
    QString title = QStringLiteral("Гораздо более длинный");
    QString target;
    // An empty target means the plan is rewritten in place, and the variable receives its path.
    ASSERT_TRUE(SubPrj::ChangeSprjTitle(title, plan, target));
    EXPECT_EQ(target, plan);
    const QByteArray after = TestEnv::readFile(WinPath::toNative(plan));
    const int grow = CodePage::toAnsi(title).size() - CodePage::toAnsi(QStringLiteral("Короткий")).size();
    EXPECT_EQ(after.size(), before.size() + grow);
    // The old title ends at byte 47: 26 fixed, 3 row heights, 8 for the selected cell, 2 for the
    // length and 8 letters. Everything behind it must move unchanged when the title grows.
    const int rest = before.size() - (26 + 3 + 8 + 2 + 8);  // everything after the old title
    EXPECT_EQ(after.right(rest), before.right(rest));
    EXPECT_EQ(SubPrj::ReadPlanTitle(plan), title);

    // A copy in another folder; the source stays.
    QString copyTo = host.arc + "\\copy.dat";
    QString empty;
    // An empty title is replaced by the default one, which is also written back to the caller's
    // variable.
    ASSERT_TRUE(SubPrj::ChangeSprjTitle(empty, plan, copyTo));
    EXPECT_EQ(empty, QStringLiteral("План работы"));
    EXPECT_EQ(SubPrj::ReadPlanTitle(copyTo), QStringLiteral("План работы"));
    EXPECT_EQ(SubPrj::ReadPlanTitle(plan), title);
    EXPECT_EQ(Files::GetAttr(copyTo) & Files::vbHidden, Files::vbHidden);

    // Version 1 and truncated headers: refused; a truncated header after the magic is reported.
    QString v1 = WinPath::fromNative(TestEnv::writeFile("v1.dat", QByteArray("SPRJ") + QByteArray(30, '\1').replace(0, 4, QByteArray::fromHex("01000000"))));
    QString t = "x", none;
    EXPECT_FALSE(SubPrj::ChangeSprjTitle(t, v1, none));
    // 30 bytes hold the 26 fixed ones, the 3 row heights and a single byte of the selected column.
    QString cut = WinPath::fromNative(TestEnv::writeFile("cut.dat", before.left(30)));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("SubPrj.ChangeSprjTitle"));
    Boxes::setProgramTitle(QStringLiteral("Товрель"));
    EXPECT_FALSE(SubPrj::ChangeSprjTitle(t, cut, none));
    // The program title is shared by the whole test program, so it is cleared before the next
    // test.
    Boxes::setProgramTitle({});
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().back().title, QStringLiteral("Товрель"));
}

// A time of midnight is left out of the text, the hour has no leading zero, and 0 stands for no
// date. Impossible days and hours are refused, not carried over into the next month or day.
TEST(PlanDatesTest, TextsAndParsing)
{
    double d = 0;
    EXPECT_TRUE(PlanDates::parse("05.03.2025 9:07:00", d));
    EXPECT_EQ(PlanDates::text(d), "05.03.2025 9:07:00");
    EXPECT_TRUE(PlanDates::parse("05.03.2025", d));
    EXPECT_EQ(PlanDates::text(d), "05.03.2025");
    EXPECT_EQ(PlanDates::text(0), "");
    for (const char *bad : {"", "слово", "31.02.2025", "1.1.2025 25:00"})
        EXPECT_FALSE(PlanDates::parse(bad, d)) << bad;
}

// A header that asks for a huge grid of empty cells is refused before anything is allocated.
TEST(PlanFileLimits, HugeGridOfEmptyCellsIsRefused)
{
    QByteArray b("SPRJ");
    auto i32 = [&](qint32 v) { char x[4]; qToLittleEndian(v, x); b.append(x, 4); };
    i32(2);
    b.append("\x02\x00", 2);
    // 1000 columns by 100000 rows would make 100 million cells. The zeros below supply a height
    // for each row, the selected cell and an empty title, so the header by itself is complete.
    i32(0); i32(0); i32(1000); i32(100000);
    b.append(QByteArray(100000 + 8 + 2, '\0'));
    PlanModel m;
    EXPECT_THROW(PlanFile::decode(b, m), Vb::VbError);
}

namespace {

// Where two images first differ, for a readable failure.
std::string firstDifference(const QByteArray &a, const QByteArray &b)
{
    // If one array is the beginning of the other, i stops at the shorter length and one of the two
    // hex parts comes out empty.
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return "same";
    return "offset " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ": "
           + a.mid(i, 8).toHex(' ').toStdString() + " vs " + b.mid(i, 8).toHex(' ').toStdString();
}

// A plan file as another writer may have left it: sizes whose percentages do not add up to
// 100, flag bytes of its own, dates with fractions of a second and one in the year 704.
QByteArray foreignPlan()
{
    const QStringList heads{QStringLiteral("№"), QStringLiteral("Приоритет"), QStringLiteral("Тип Запуска"),
                            QStringLiteral("Состояние задачи"), QStringLiteral("Наименование")};
    const int widths[] = {5, 7, 7, 7, 75};
    const int types[] = {10, 130, 120, 150, 50, 23, 23, 23, 3, 100, 1, 90, 110};
    Bytes e;
    // The row heights come to 133 percent of 1440, about 1915, so a total recomputed from the rows
    // would differ from the stored one.
    e.raw("SPRJ").i32(2).i16(6).i32(9736).i32(1440).i32(13).i32(4).u8(33).u8(33).u8(33).u8(34).i32(4).i32(2)
        .text(QStringLiteral("План"));
    for (int c = 0; c < 13; ++c)
        e.raw("CLMN").text(heads.value(c)).u8(c == 4 ? 255 : 0).u8(c < 5 ? widths[c] : 0).u8(types[c]).i16(0);
    // 0.123 seconds as a fraction of a day; the date's text shows whole seconds, so saving from
    // the text would lose it.
    const double withMs = PlanDates::make(2025, 3, 5, 9, 7, 0) + 0.123 / 86400;
    // Dates before the end of 1899 are negative day numbers.
    const double year704 = Vb::ToVbDate(QDateTime(QDate(704, 6, 1), QTime(12, 0)));
    const double dates[3][3] = {{withMs, withMs + 1, 0}, {year704, 0, withMs}, {0, 0, 0}};
    for (int r = 0; r < 3; ++r) {
        e.i32(r + 1).u8(r).u8(3 - r).u8(r).text(QStringLiteral("задача %1").arg(r + 1));
        for (double d : dates[r])
            e.f64(d);
        e.i32(-7 * r).u8(r == 1 ? 20 : 2).u8(200 + r).text(r == 1 ? QStringLiteral("http://x") : QStringLiteral("отчёт"))
            .text(r == 1 ? QString() : QStringLiteral("doc"));
    }
    return e.b;
}

} // namespace

// Opening a plan and leaving it unchanged writes the same bytes back, again and again: the
// sizes keep the file's totals and percentages, the cells their values.
TEST_F(PlanFixture, UnchangedPlanIsSavedByteForByte)
{
    const QByteArray file = foreignPlan();
    const QString native = TestEnv::writeFile("Projects/A/B/SubPrj.dat", file);
    // The second round opens what the first one left, so a drift that builds up over several saves
    // shows as well.
    for (int round = 0; round < 2; ++round) {
        PlanController c(host);
        host.dir1 = folder();
        c.Form_Load();
        EXPECT_EQ(c.grid().TextMatrix(1, Plan::colStart), QStringLiteral("05.03.2025 9:07:00"));
        c.Form_QueryUnload();
        EXPECT_EQ(firstDifference(TestEnv::readFile(native), file), "same") << round;
    }

    // A changed width is stored afresh once and then stays where it is.
    QByteArray changed;
    // Round 0 widens a column, round 1 opens and closes the result untouched and gives the
    // reference, and round 2 must reproduce it.
    for (int round = 0; round < 3; ++round) {
        PlanController c(host);
        c.Form_Load();
        if (round == 0)
            c.grid().setColWidth(4, c.grid().ColWidth(4) + 500);
        c.Form_QueryUnload();
        if (round == 1)
            changed = TestEnv::readFile(native);
        if (round == 2)
            EXPECT_EQ(firstDifference(TestEnv::readFile(native), changed), "same");
    }
    // Without this check the loop would also pass if the new width had never been saved.
    EXPECT_NE(changed, file);
}

// Number and date cells are stored from their values, not from the text they show; a text
// typed over a value is stored as typed.
TEST(PlanFileValues, CellsKeepTheirValues)
{
    Bytes e;
    // The codes select a 16-bit integer, a single, a double and a date, in the order in which each
    // row is written below.
    const int types[] = {2, 4, 5, 23};
    e.raw("SPRJ").i32(2).i16(3).i32(400).i32(480).i32(4).i32(7).u8(14).u8(14).u8(14).u8(14).u8(14).u8(14).u8(14)
        .i32(1).i32(1).text(QStringLiteral("x"));
    for (int c = 0; c < 4; ++c)
        e.raw("CLMN").text({}).u8(0).u8(25).u8(types[c]).i16(0);
    // Values that a trip through text tends to damage: a negative zero, a denormal, a number near
    // the upper limit, NaN and a sum that needs 17 digits.
    const float singles[] = {1.1f, -0.0f, 3.4e38f, 1e-40f, std::numeric_limits<float>::quiet_NaN(), 7.0f};
    const double doubles[] = {0.1 + 0.2, std::numeric_limits<double>::quiet_NaN(), 1e300, -0.0,
                              std::numeric_limits<double>::infinity(), 1.0 / 3};
    const double dates[] = {45000.5 + 0.0001 / 86400, -457000.25, 2958465.99999, 0, -0.5, 45000.000011574};
    for (int r = 0; r < 6; ++r) {
        // Six steps of 13107 run from -32768 to 32767, covering both ends of the 16-bit range.
        e.i16(qint16(-32768 + r * 13107));
        e.b.append(reinterpret_cast<const char *>(&singles[r]), 4);
        e.f64(doubles[r]).f64(dates[r]);
    }
    PlanModel m;
    PlanFile::decode(e.b, m);
    EXPECT_EQ(firstDifference(PlanFile::encode(m, QStringLiteral("x")), e.b), "same");

    // Typed over: the text wins over the old value.
    m.grid().setTextMatrix(1, 2, QStringLiteral("2.5"));
    m.grid().setTextMatrix(1, 3, QStringLiteral("05.03.2025 9:07:00"));
    PlanModel back;
    PlanFile::decode(PlanFile::encode(m, QStringLiteral("x")), back);
    // tag() takes the column first, while TextMatrix takes the row first. The tags were not
    // touched when the texts were typed, so encode has to notice that a text no longer matches its
    // value.
    EXPECT_EQ(back.tag(2, 1).toDouble(), 2.5);
    EXPECT_EQ(back.tag(3, 1).toDouble(), PlanDates::make(2025, 3, 5, 9, 7, 0));
}
