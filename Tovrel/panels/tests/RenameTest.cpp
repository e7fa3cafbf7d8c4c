// Renaming panel rows in place: the refused names, the row's name on disk, and the edit in a
// real main window on a folder with a Newname.dat.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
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

TEST(RenameNames, ARowIsFoundOnDiskByItsLabelItsRecordOrItsFile)
{
    struct Case {
        const char *kind, *text, *type;
        int record;
        const char *recName, *recExt;
        const char *disk;
        const char *ftpFile = "";
    };
    const Case cases[] = {
        {"txt", "план", "txt", 0, "", "", "план.txt"},
        // A row shown under its display name is found on disk by its record.
        {"txt", "Отчёт за год", "txt", 3, "a1", "txt", "a1.txt"},
        {"Any_File", "README", " ?файл без расширения", 0, "", "", "README"},
        {"CloseFold", "Чертежи", "", 0, "", "", "Чертежи"},
        {"FTP_CloseFold", "Сайт", "", 0, "", "", "Сайт.url"},
        // An FTP work is found by the file the listing saw.
        {"FTP_CloseFold", "Сайт", "", 0, "", "", "Сайт.URL", "Сайт.URL"},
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
        EXPECT_EQ(PanelRename::diskName(row), QString::fromUtf8(c.disk)) << c.text;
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

// A label Windows does not allow as a name on disk is not taken: the box, and nothing changes
// on disk or in Newname.dat.
TEST_F(RenameWindow, ANameWindowsDoesNotAllowIsNotTaken)
{
    for (Forms::ListItem *item : {plan, folder}) {
        for (const QString &typed : {QStringLiteral("why?"), QStringLiteral("Планы:2026"), QStringLiteral("a|b")}) {
            TestEnv::boxes().answerMsg(Boxes::vbOK, PanelRename::kRefused);
            EXPECT_FALSE(edit(item, typed)) << typed.toStdString();
        }
    }
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(onDisk(QStringLiteral("Дом/план.txt")));
    EXPECT_TRUE(QFileInfo(native(QStringLiteral("Дом/Чертежи"))).isDir());
    EXPECT_EQ(plan->Text(), QStringLiteral("план"));
    EXPECT_TRUE(recorded(QStringLiteral("план"), QStringLiteral("txt")).isEmpty());
    EXPECT_EQ(recorded(QStringLiteral("a1"), QStringLiteral("txt")), QStringLiteral("Отчёт за год"));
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
    panels().setOldName(QStringLiteral("план"));
    Forms::ListItem *up = row(1, QStringLiteral(".."), QStringLiteral("DirUp"));
    EXPECT_FALSE(edit(up, QStringLiteral("x")));
    panels().panel[1].arcMode = true;
    EXPECT_FALSE(edit(folder, QStringLiteral("x")));
    EXPECT_EQ(panels().oldName(), QStringLiteral("план"));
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

// A label another object of the folder has on disk renames nothing: the rename's box, no question,
// both objects as they were.
TEST_F(RenameWindow, ANameAnotherObjectHasOnDiskIsNotTaken)
{
    // "a1.txt" is the report's name on disk.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле ListView1_AfterLabelEdit"));
    EXPECT_FALSE(edit(plan, QStringLiteral("a1")));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(onDisk(QStringLiteral("Дом/план.txt")));
    EXPECT_EQ(QFile(native(QStringLiteral("Дом/a1.txt"))).size(), 6) << "the report stays";
    EXPECT_EQ(plan->Text(), QStringLiteral("план"));
    EXPECT_TRUE(recorded(QStringLiteral("план"), QStringLiteral("txt")).isEmpty());
}
