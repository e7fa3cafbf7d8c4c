// Simple projects: the shortcut of a new document with a program of the folder's application
// cache, its name on disk beside the typed one, and the window's checks.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cShell.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/newproject/NewProjectChooser.h"
#include "Tovrel/newproject/SimpleProject.h"
#include "Tovrel/newproject/windows/frmSimpleProject.h"
#include "Tovrel/panels/PanelShortcut.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace NewProject;

namespace {

struct Host1 : Host {
    QString folder;
    QStringList relisted;
    QString viewFolder() override { return folder; }
    QString currentProject() override { return folder; }
    void relist(int panel, const QString &, const QString &, const QString &text, NewProject::Listing) override
    {
        relisted << QString::number(panel) + u'|' + text;
    }
    bool runKind(Kind) override { return false; }
};

struct SimpleFixture : ::testing::Test {
    Host1 host;
    QString native;
    void SetUp() override
    {
        native = TestEnv::makeDir(QStringLiteral("Проекты/Отчёт"));
        host.folder = WinPath::fromNative(native);
    }
    QString field(const QString &lnkName, int which) const
    {
        QString exe, dir, args, icon, description;
        qint32 index = 0, show = 0;
        cShell shell;
        if (!shell.GetShellLinkInfo(host.folder + u'\\' + lnkName, exe, dir, args, icon, index, show, false, &description))
            return QStringLiteral("<unreadable>");
        const QString fields[] = {exe, args, description};
        return fields[which];
    }
    QString shownAs(const QString &winName) const
    {
        QString name, ext;
        qint32 type = -1;
        return ShellNames::nnLookupInFolder(host.folder, winName, QStringLiteral("lnk"), name, ext, type) ? name : QString();
    }
    static QVariantMap okAnswer(const QString &project, int application = -1)
    {
        return {{QStringLiteral("result"), 1},           {QStringLiteral("projectName"), project},
                {QStringLiteral("document"), QStringLiteral("План")}, {QStringLiteral("extension"), QStringLiteral("odt")},
                {QStringLiteral("comments"), QStringLiteral("к отчёту")}, {QStringLiteral("parameters"), QString()},
                {QStringLiteral("documentFolder"), QStringLiteral("C:\\docs")}, {QStringLiteral("application"), application}};
    }
};

TEST_F(SimpleFixture, NamesOnDiskFollowWhatTheFolderHolds)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Отчёт/Итог.lnk"), "x");
    TestEnv::writeFile(QStringLiteral("Проекты/Отчёт/_Итог.lnk"), "x");
    NameTable table;
    ShellNames::nnAddItemTo(table, QStringLiteral("Свод"), QStringLiteral("lnk"), QStringLiteral("Свод?"), QStringLiteral("lnk"), 0, 0);
    struct Case {
        const char *typed, *winName, *shown;
        bool ask;
    } const cases[] = {
        {"Новый", "Новый", "Новый", false},
        {"Итог", "__Итог", "Итог", false},       // taken twice: two "_" in front, no question
        {"Отчёт: март", "Отчёт  март", "Отчёт: март", false},
        {"Свод?", "Свод", "Свод?", true},        // a record shows it: asked, Yes keeps the recorded name
    };
    for (const Case &c : cases) {
        SimpleProject::Names n = SimpleProject::choose(host.folder, QString::fromUtf8(c.typed), table);
        EXPECT_EQ(n.ask, c.ask) << c.typed;
        n = SimpleProject::resolve(host.folder, n);
        EXPECT_EQ(n.winName, QString::fromUtf8(c.winName)) << c.typed;
        EXPECT_EQ(n.displayName, QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST_F(SimpleFixture, TheShortcutOpensTheDocumentWithTheChosenProgramOrItself)
{
    SimpleProject::Input in;
    in.document = QStringLiteral("План");
    in.documentFolder = QStringLiteral("C:\\docs");
    in.parameters = QStringLiteral("-n");
    SimpleProject::Program p = SimpleProject::fields(in);
    EXPECT_EQ(p.target, QStringLiteral("\"C:\\docs\\План\""));  // no extension: no dot
    EXPECT_EQ(p.arguments, QStringLiteral(" -n"));
    in.extension = QStringLiteral("odt");
    in.hasProgram = true;
    in.program.target = QStringLiteral("C:\\usr\\bin\\writer");
    p = SimpleProject::fields(in);
    EXPECT_EQ(p.target, QStringLiteral("C:\\usr\\bin\\writer"));
    EXPECT_EQ(p.arguments, QStringLiteral("\"C:\\docs\\План.odt\" -n"));
}

TEST_F(SimpleFixture, TheChooserMakesTheShortcutWithTheCacheProgramAndItsDisplayName)
{
    QDir().mkpath(native + QStringLiteral("/Cache"));
    ASSERT_EQ(PanelShortcut::writeLink(host.folder + QStringLiteral("\\Cache\\Writer.lnk"), QStringLiteral("C:\\usr\\bin\\writer"),
                                       QString(), QString(), 0, QStringLiteral("Текстовый редактор"), false, QStringLiteral("--norestore")),
              PanelShortcut::Written::Done);
    TestEnv::writeFile(QStringLiteral("Проекты/Отчёт/Итог.lnk"), "x");
    TestEnv::boxes().answerDialog(QStringLiteral("frmTypPrj"), {{QStringLiteral("kind"), int(LinkNewDoc)}});
    QVariantMap answer = okAnswer(QStringLiteral("Итог"), 0);
    answer.insert(QStringLiteral("parameters"), QStringLiteral("--norestore"));
    TestEnv::boxes().answerDialog(QStringLiteral("Form3"), answer);
    choose(host);
    EXPECT_EQ(field(QStringLiteral("_Итог.lnk"), 0), QStringLiteral("C:\\usr\\bin\\writer"));
    EXPECT_EQ(field(QStringLiteral("_Итог.lnk"), 1), QStringLiteral("\"C:\\docs\\План.odt\" --norestore"));
    EXPECT_EQ(field(QStringLiteral("_Итог.lnk"), 2), QStringLiteral("к отчёту"));
    EXPECT_EQ(shownAs(QStringLiteral("_Итог")), QStringLiteral("Итог"));
    EXPECT_EQ(TestEnv::readFile(native + QStringLiteral("/Итог.lnk")), QByteArray("x"));
    EXPECT_EQ(host.relisted, QStringList{QStringLiteral("1|Итог")});
    // The window had the program's start parameters and description to show.
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
}

TEST_F(SimpleFixture, NoToTheDuplicateNameShowsTheWindowAgainAndWritesNothing)
{
    ShellNames::nnAppendRecord(host.folder, QStringLiteral("Свод"), QStringLiteral("lnk"), QStringLiteral("Свод?"),
                               QStringLiteral("lnk"), 0);
    TestEnv::writeFile(QStringLiteral("Проекты/Отчёт/Свод.lnk"), "x");
    TestEnv::boxes().answerDialog(QStringLiteral("Form3"), okAnswer(QStringLiteral("Свод?")));
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Дублировать имя?"));
    TestEnv::boxes().answerDialog(QStringLiteral("Form3"), {{QStringLiteral("result"), 0}});
    EXPECT_FALSE(SimpleProject::makeSimpleProject(host));
    EXPECT_EQ(QDir(native).entryList({QStringLiteral("*.lnk")}, QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Свод.lnk")});
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

TEST_F(SimpleFixture, TheWindowAsksForTheDocumentNameFirst)
{
    struct Case {
        const char *document, *project, *message;
    } const cases[] = {
        {"", "", "Не введено Имя документа!"},
        {"::", "П", "Не введено Имя документа!"},  // only characters the disk refuses: empty
        {"Док", "", "Не введено Имя проекта!"},
    };
    for (const Case &c : cases) {
        Form3 window({{QStringLiteral("document"), QString::fromUtf8(c.document)},
                      {QStringLiteral("projectName"), QString::fromUtf8(c.project)}});
        TestEnv::boxes().answerMsg(Boxes::vbOK, QString::fromUtf8(c.message));
        window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << c.message;
        EXPECT_EQ(window.answer().value(QStringLiteral("result")).toInt(), 0);
    }
    Form3 window({{QStringLiteral("document"), QStringLiteral("Док: 1")}, {QStringLiteral("projectName"), QStringLiteral("П")}});
    window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(window.answer().value(QStringLiteral("document")).toString(), QStringLiteral("Док  1"));
}

// The folder text of "Расположение" follows the folder tree, also when the keys move it.
TEST_F(SimpleFixture, TheDocumentsFolderTextFollowsTheTreeByKeys)
{
    const QString parent = TestEnv::makeDir(QStringLiteral("Документы"));
    TestEnv::makeDir(QStringLiteral("Документы/Письма"));
    Form3 window({{QStringLiteral("documentFolder"), WinPath::fromNative(parent)}});
    window.show();
    auto *tabs = window.findChild<QTabBar *>();
    auto *tree = window.findChild<QTreeView *>(QStringLiteral("Dir1"));
    ASSERT_TRUE(tabs && tree);
    UserInput::click(tabs, tabs->tabRect(2).center());
    const QModelIndex start = tree->currentIndex();
    ASSERT_TRUE(start.isValid());
    tree->setFocus();
    UserInput::key(Qt::Key_Right);
    ASSERT_TRUE(UserInput::waitUntil([&] { return tree->model()->rowCount(start) == 1 && tree->isExpanded(start); }));
    UserInput::key(Qt::Key_Down);
    EXPECT_EQ(window.Text3()->text(), WinPath::fromNative(parent) + QStringLiteral("\\Письма"));
}

} // namespace
