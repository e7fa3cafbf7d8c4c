// Renaming panel rows in place: the refused names, what a typed label means on disk and in the
// display-name table, and the edit in a real main window on a folder with a Newname.dat.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "NewNameTable/DlgFO.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelRename.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/tests/MenuFixture.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TEST(RenameNames, NamesThatWouldLeaveTheFolderAreRefused)
{
    struct Case {
        const char *typed;
        const char *kind;
        bool refused;
    };
    const Case cases[] = {
        {"..\\вон", "txt", true},  {"../вон", "txt", true},  {"вон\\туда", "CloseFold", true},
        {"a/b", "CloseFold", true}, {"..", "CloseFold", true}, {".", "txt", true},
        {"...", "txt", true},       {" . ", "txt", true},      {"   ", "txt", true},
        {"a..b", "txt", false},     {".скрытый", "txt", false}, {"why?", "txt", false},
        {"план, смета", "txt", false}, {"план, смета", "Work", true}, {"Сметы 2026", "Work", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PanelRename::refused(QString::fromUtf8(c.typed), QString::fromLatin1(c.kind)), c.refused) << c.typed;
}

TEST(RenameNames, TheTypedLabelGivesTheDiskNameAndWhetherARecordIsNeeded)
{
    struct Case {
        const char *kind, *text, *type;
        int record;
        const char *recName, *recExt;
        const char *typed;
        const char *oldDisk, *newDisk;
        bool needsRecord;
        const char *ftpFile = "";
    };
    const Case cases[] = {
        {"txt", "план", "txt", 0, "", "", "смета", "план.txt", "смета.txt", false},
        {"txt", "план", "txt", 0, "", "", "why?", "план.txt", "why&.txt", true},
        // A row shown under its display name is found on disk by its record.
        {"txt", "Отчёт за год", "txt", 3, "a1", "txt", "Итог", "a1.txt", "Итог.txt", false},
        {"Any_File", "README", " ?файл без расширения", 0, "", "", "ПРОЧТИ", "README", "ПРОЧТИ", false},
        {"CloseFold", "Чертежи", "", 0, "", "", "Планы:2026", "Чертежи", "Планы 2026", true},
        {"FTP_CloseFold", "Сайт", "", 0, "", "", "Сайт 2", "Сайт.url", "Сайт 2.url", false},
        // An FTP work is found by the file the listing saw.
        {"FTP_CloseFold", "Сайт", "", 0, "", "", "Сайт 2", "Сайт.URL", "Сайт 2.url", false, "Сайт.URL"},
    };
    for (const Case &c : cases) {
        PanelRename::Row row;
        row.kind = QString::fromLatin1(c.kind);
        row.text = QString::fromUtf8(c.text);
        row.typeText = QString::fromUtf8(c.type);
        row.record = c.record;
        row.recordWinName = QString::fromUtf8(c.recName);
        row.recordWinExtension = QString::fromUtf8(c.recExt);
        row.ftpFile = QString::fromUtf8(c.ftpFile);
        const PanelRename::Plan plan = PanelRename::plan(row, QString::fromUtf8(c.typed));
        EXPECT_EQ(plan.oldDisk, QString::fromUtf8(c.oldDisk)) << c.typed;
        EXPECT_EQ(plan.newDisk, QString::fromUtf8(c.newDisk)) << c.typed;
        EXPECT_EQ(plan.needsRecord, c.needsRecord) << c.typed;
    }
}

class RenameWindow : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        TestEnv::writeFile(QStringLiteral("Дом/a1.txt"), "report");
        TestEnv::writeFile(QStringLiteral("Дом/план.txt"), "plan");
        TestEnv::makeDir(QStringLiteral("Дом/Чертежи"));
        ShellNames::nnAppendRecord(win(QStringLiteral("Дом")), QStringLiteral("a1"), QStringLiteral("txt"),
                                   QStringLiteral("Отчёт за год"), QStringLiteral("txt"), 0);
        place(1, QStringLiteral("Дом"));
        ASSERT_EQ(panels().nnCount(1), 1);
        report = row(1, QStringLiteral("Отчёт за год"), QStringLiteral("txt"), QStringLiteral("txt"), 1);
        plan = row(1, QStringLiteral("план"), QStringLiteral("txt"), QStringLiteral("txt"));
        folder = row(1, QStringLiteral("Чертежи"), QStringLiteral("CloseFold"));
    }
    // The list view's own edit of the selected row: the events around it, the label taken
    // unless the edit was cancelled.
    bool edit(Forms::ListItem *item, const QString &typed)
    {
        lv(1)->setSelectedItem(item);
        int cancel = 0;
        emit lv(1)->BeforeLabelEdit(cancel);
        if (cancel)
            return false;
        QString text = typed;
        emit lv(1)->AfterLabelEdit(cancel, text);
        if (!cancel)
            item->setText(text);
        return cancel == 0;
    }
    static bool onDisk(const QString &relative) { return QFileInfo::exists(native(relative)); }
    // The display name Newname.dat of the folder gives a name on disk ("" none).
    static QString recorded(const QString &winName, const QString &winExt)
    {
        QString name, ext;
        qint32 type = -1;
        return ShellNames::nnLookupInFolder(win(QStringLiteral("Дом")), winName, winExt, name, ext, type) ? name : QString();
    }

    Forms::ListItem *report = nullptr, *plan = nullptr, *folder = nullptr;
};

TEST_F(RenameWindow, ARowShownUnderItsDisplayNameIsRenamedByItsNameOnDisk)
{
    ASSERT_TRUE(edit(report, QStringLiteral("Итог")));
    EXPECT_FALSE(onDisk(QStringLiteral("Дом/a1.txt")));
    EXPECT_TRUE(onDisk(QStringLiteral("Дом/Итог.txt")));
    EXPECT_FALSE(onDisk(QStringLiteral("Дом/Отчёт за год.txt")));
    EXPECT_EQ(report->Text(), QStringLiteral("Итог"));
    // The disk carries the name now: the record is gone from the table and from Newname.dat.
    EXPECT_EQ(report->SubItems(6), QStringLiteral("0"));
    EXPECT_TRUE(panels().nnGetRecord(1, 1).Skipped);
    EXPECT_TRUE(recorded(QStringLiteral("a1"), QStringLiteral("txt")).isEmpty());
}

TEST_F(RenameWindow, ANameTheDiskCannotCarryGoesIntoNewnameDat)
{
    ASSERT_TRUE(edit(plan, QStringLiteral("why?")));
    EXPECT_TRUE(onDisk(QStringLiteral("Дом/why&.txt")));
    EXPECT_FALSE(onDisk(QStringLiteral("Дом/план.txt")));
    EXPECT_EQ(plan->Text(), QStringLiteral("why?"));
    const int t = plan->SubItems(6).toInt();
    ASSERT_GT(t, 1);
    EXPECT_EQ(panels().nnWinName(1, t), QStringLiteral("why&"));
    EXPECT_EQ(panels().nnGetRecord(1, t).NewName, QStringLiteral("why?"));
    EXPECT_EQ(recorded(QStringLiteral("why&"), QStringLiteral("txt")), QStringLiteral("why?"));
    // The record that was there stays.
    EXPECT_EQ(recorded(QStringLiteral("a1"), QStringLiteral("txt")), QStringLiteral("Отчёт за год"));

    // Renamed once more to a plain name: the record goes.
    ASSERT_TRUE(edit(plan, QStringLiteral("why")));
    EXPECT_TRUE(onDisk(QStringLiteral("Дом/why.txt")));
    EXPECT_FALSE(onDisk(QStringLiteral("Дом/why&.txt")));
    EXPECT_EQ(plan->SubItems(6), QStringLiteral("0"));
    EXPECT_TRUE(recorded(QStringLiteral("why&"), QStringLiteral("txt")).isEmpty());

    // A folder: the forbidden ":" becomes a blank on disk, the record has the folder's type.
    ASSERT_TRUE(edit(folder, QStringLiteral("Планы:2026")));
    EXPECT_TRUE(QFileInfo(native(QStringLiteral("Дом/Планы 2026"))).isDir());
    const int f = folder->SubItems(6).toInt();
    ASSERT_GT(f, 0);
    EXPECT_EQ(panels().nnGetRecord(1, f).IconType, 1);
    EXPECT_EQ(recorded(QStringLiteral("Планы 2026"), QString()), QStringLiteral("Планы:2026"));
}

TEST_F(RenameWindow, RefusedAndEmptyNamesChangeNothing)
{
    const QStringList before = QDir(native(QStringLiteral("Дом"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &typed : {QStringLiteral("..\\Вон"), QStringLiteral("../Вон"), QStringLiteral(".."),
                                 QStringLiteral("Чертежи/новые")}) {
        for (Forms::ListItem *item : {plan, folder, report}) {
            TestEnv::boxes().answerMsg(Boxes::vbOK, PanelRename::kRefused);
            EXPECT_FALSE(edit(item, typed)) << typed.toStdString();
        }
    }
    EXPECT_FALSE(edit(plan, QString()));
    EXPECT_EQ(QDir(native(QStringLiteral("Дом"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_FALSE(onDisk(QStringLiteral("Вон.txt")));
    EXPECT_EQ(plan->Text(), QStringLiteral("план"));
    EXPECT_EQ(recorded(QStringLiteral("a1"), QStringLiteral("txt")), QStringLiteral("Отчёт за год"));

    // Archive views, the way back and the root rows are not edited; the noted label stays.
    panels().Old_name = QStringLiteral("план");
    Forms::ListItem *up = row(1, QStringLiteral(".."), QStringLiteral("DirUp"));
    EXPECT_FALSE(edit(up, QStringLiteral("x")));
    panels().panel[1].arcMode = true;
    EXPECT_FALSE(edit(folder, QStringLiteral("x")));
    EXPECT_EQ(panels().Old_name, QStringLiteral("план"));
}

TEST_F(RenameWindow, AWorkIsRenamedInWorkLst)
{
    WorkEntry a, b;
    a.Name = QStringLiteral("Сметы");
    a.Paths = {win(QStringLiteral("Дом/Чертежи")), win(QStringLiteral("Дом"))};
    a.Template = QStringLiteral("*.txt");
    a.AddPaths = {win(QStringLiteral("Дом"))};
    a.AddTemplate = QStringLiteral("*.doc");
    b.Name = QStringLiteral("Письма");
    b.Paths = {win(QStringLiteral("Дом"))};
    Works::WorksAppend(win(QStringLiteral("Дом")), {a, b});
    ASSERT_TRUE(Works::Works_read(win(QStringLiteral("Дом")), panels().Works));
    Forms::ListItem *work = row(1, QStringLiteral("Сметы"), QStringLiteral("Work"));
    work->setTag(1);
    ASSERT_TRUE(edit(work, QStringLiteral("Сметы 2026")));
    WorkList read;
    ASSERT_TRUE(Works::Works_read(win(QStringLiteral("Дом")), read));
    ASSERT_EQ(read.size(), 2);
    a.Name = QStringLiteral("Сметы 2026");
    EXPECT_EQ(read.at(0), a);
    EXPECT_EQ(read.at(1), b);
    TestEnv::boxes().answerMsg(Boxes::vbOK, PanelRename::kRefused);
    EXPECT_FALSE(edit(work, QStringLiteral("Сметы, 2027")));
    ASSERT_TRUE(Works::Works_read(win(QStringLiteral("Дом")), read));
    EXPECT_EQ(read.at(0).Name, QStringLiteral("Сметы 2026"));

    // With work.lst gone from the folder the new name stays in memory; no file is made.
    ASSERT_TRUE(QFile::remove(native(QStringLiteral("Дом/work.lst"))));
    ASSERT_TRUE(edit(work, QStringLiteral("Сметы 2027")));
    EXPECT_EQ(panels().Works.at(0).Name, QStringLiteral("Сметы 2027"));
    EXPECT_FALSE(onDisk(QStringLiteral("Дом/work.lst")));
}

TEST_F(RenameWindow, ANameAnotherObjectHasOnDiskIsAskedAbout)
{
    // "a1.txt" is the report's name on disk. Cancel keeps everything.
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(4));
    EXPECT_FALSE(edit(plan, QStringLiteral("a1")));
    EXPECT_TRUE(onDisk(QStringLiteral("Дом/план.txt")));
    EXPECT_EQ(plan->Text(), QStringLiteral("план"));
    // "Дублировать имя": the file keeps its name on disk and shows the typed one.
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(3));
    ASSERT_TRUE(edit(plan, QStringLiteral("a1")));
    EXPECT_TRUE(onDisk(QStringLiteral("Дом/план.txt")));
    EXPECT_EQ(QFile(native(QStringLiteral("Дом/a1.txt"))).size(), 6) << "the report stays";
    EXPECT_EQ(plan->Text(), QStringLiteral("a1"));
    EXPECT_EQ(recorded(QStringLiteral("план"), QStringLiteral("txt")), QStringLiteral("a1"));
}
