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

// A program of the cache is read through the shell's one shortcut layer: a target that names the
// user's profile by its environment string comes back with it expanded.
TEST_F(SimpleFixture, ACacheProgramIsReadAsTheShellReadsEveryShortcut)
{
    QDir().mkpath(native + QStringLiteral("/Cache"));
    const QString lnk = host.folder + QStringLiteral("\\Cache\\Writer.lnk");
    ASSERT_EQ(PanelShortcut::writeLink(lnk, QStringLiteral("%USERPROFILE%\\bin\\writer"), QString(), QString(), 0,
                                       QStringLiteral("Редактор"), false, QStringLiteral("--norestore")),
              PanelShortcut::Written::Done);
    const SimpleProject::Program p = SimpleProject::readProgram(lnk);
    EXPECT_EQ(p.target, WinPath::fromNative(TestEnv::home()) + QStringLiteral("\\bin\\writer"));
    EXPECT_EQ(p.arguments, QStringLiteral("--norestore"));
    EXPECT_EQ(p.description, QStringLiteral("Редактор"));
    EXPECT_EQ(SimpleProject::readProgram(host.folder + QStringLiteral("\\Cache\\none.lnk")).target, QString());
}

// A name a record of the folder shows already: the window asks with itself open; No keeps it
// open with nothing answered, Yes answers OK. A name that needs no record, or that no record
// shows, is not asked about.
TEST_F(SimpleFixture, TheWindowAsksAboutANameARecordShowsAndStaysOpenOnNo)
{
    const QVariantMap arguments{{QStringLiteral("document"), QStringLiteral("План")},
                                {QStringLiteral("projectName"), QStringLiteral("Свод?")},
                                {QStringLiteral("recordedNames"), QStringList{QStringLiteral("Свод?")}}};
    Form3 window(arguments);
    window.show();
    auto *ok = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Дублировать имя?"));
    UserInput::press(ok);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.answer().value(QStringLiteral("result")).toInt(), 0);
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Дублировать имя?"));
    UserInput::press(ok);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.answer().value(QStringLiteral("result")).toInt(), 1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const Boxes::ScriptedBoxes::Shown &asked = TestEnv::boxes().shown().back();
    EXPECT_EQ(asked.prompt, QStringLiteral("Проект с именем\r\nСвод?.lnk\r\nуже существует. Дублировать имя?"));
    EXPECT_EQ(asked.title, QStringLiteral("Переименование проекта или файла"));
    EXPECT_EQ(asked.style, Boxes::vbYesNo | Boxes::vbExclamation | Boxes::vbDefaultButton2);
    for (const QString &name : {QStringLiteral("Свод"), QStringLiteral("Итог?")}) {
        QVariantMap other = arguments;
        other.insert(QStringLiteral("projectName"), name);
        Form3 plain(other);
        plain.show();
        UserInput::press(plain.findChild<QPushButton *>(QStringLiteral("Command1")));
        EXPECT_EQ(plain.answer().value(QStringLiteral("result")).toInt(), 1) << name.toStdString();
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// A display-name record that cannot be written: the command's own box, and the shortcut made and
// listed all the same.
TEST_F(SimpleFixture, ARecordThatCannotBeWrittenIsToldInTheCommandsBox)
{
    QDir().mkpath(native + QStringLiteral("/Newname.dat"));
    TestEnv::boxes().answerDialog(QStringLiteral("Form3"), okAnswer(QStringLiteral("Свод?")));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле Form3.Command1_click"));
    EXPECT_TRUE(SimpleProject::makeSimpleProject(host));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const Boxes::ScriptedBoxes::Shown &told = TestEnv::boxes().shown().back();
    EXPECT_TRUE(told.prompt.startsWith(QStringLiteral("Ошибка в модуле Form3.Command1_click \n70  "))) << told.prompt.toStdString();
    EXPECT_EQ(told.style, Boxes::vbOKOnly);
    EXPECT_TRUE(QFileInfo::exists(native + QStringLiteral("/Свод&.lnk")));
    EXPECT_EQ(host.relisted, QStringList{QStringLiteral("1|Свод?")});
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
