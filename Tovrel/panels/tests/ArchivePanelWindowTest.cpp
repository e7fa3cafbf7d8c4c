// Walking a zip archive in the started shell's view window with double-clicks, as a user does:
// what the status bar shows while each step runs and where it stays, and the row selected after
// going up and after leaving the archive.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The texts a status field shows, in the order they are painted.
class PaintedTexts : public QObject {
public:
    QStringList seen;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            const QString t = static_cast<QLabel *>(o)->text();
            if (seen.isEmpty() || seen.last() != t)
                seen << t;
        }
        return false;
    }
};

class ArchivePanelWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        TestEnv::writeFile(QStringLiteral("Z/docs/inner.txt"), "inner");
        TestEnv::writeFile(QStringLiteral("Z/top.txt"), "top");
        TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
        QProcess zip;
        zip.setWorkingDirectory(TestEnv::home() + QStringLiteral("/Z"));
        zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"),
                                          TestEnv::home() + QStringLiteral("/Проекты/Дом/arc.zip"), QStringLiteral(".")});
        ASSERT_TRUE(zip.waitForFinished(60000));
        ShellWindowFixture::writeIni(m_projects, m_projects + QStringLiteral("\\Дом"),
                                     QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n"));
        form = ShellWindowFixture::start(m_app);
        TestEnv::boxes().clear();
    }
    void TearDown() override
    {
        form.reset();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    void openRow(const QString &text)
    {
        QAbstractItemView *view = form->ListView1(1)->currentView();
        const QModelIndex at = UserInput::rowWithText(view, text);
        ASSERT_TRUE(at.isValid()) << text.toStdString();
        UserInput::doubleClickRow(view, at);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }
    QString status() const { return form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->Text(); }

    QString m_app, m_projects;
    std::unique_ptr<Form1> form;
};

TEST_F(ArchivePanelWindowTest, TheStatusBarFollowsEachStepAndKeepsWhereItEnds)
{
    PaintedTexts painted;
    form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->label()->installEventFilter(&painted);
    struct Step {
        const char *row;      // the row double-clicked
        const char *seen;     // a text shown while the step runs ("" none asked)
        QString stays;        // the text left when it is over ("" the listing's own)
        const char *selected; // the row selected then
    } steps[] = {
        {"arc", "Чтение справочника архива", QStringLiteral("arc.zip\\"), ".."},
        {"docs", "Выдача на экран объектов внутри архива", QStringLiteral("arc.zip\\docs"), ".."},
        {"..", "", QStringLiteral("arc.zip\\"), "docs"},
        {"..", "Навигация в 1й панели", QString(), "arc"},
    };
    for (const Step &s : steps) {
        painted.seen.clear();
        openRow(QString::fromUtf8(s.row));
        const QString shown = painted.seen.join(u'|');
        if (*s.seen)
            EXPECT_TRUE(shown.contains(QString::fromUtf8(s.seen))) << s.row << ": " << shown.toStdString();
        if (!s.stays.isEmpty())
            EXPECT_EQ(status(), s.stays) << s.row;
        // What the step leaves is what the user sees last.
        EXPECT_EQ(painted.seen.value(painted.seen.size() - 1), status()) << s.row << ": " << shown.toStdString();
        ASSERT_NE(form->ListView1(1)->SelectedItem(), nullptr) << s.row;
        EXPECT_EQ(form->ListView1(1)->SelectedItem()->Text(), QString::fromUtf8(s.selected)) << s.row;
    }
    // Out of the archive: the folder's own status line, not one of the archive's texts.
    EXPECT_EQ(form->panels().GetArcFlag(1), 0);
    EXPECT_FALSE(status().startsWith(QStringLiteral("arc.zip"))) << status().toStdString();
    EXPECT_NE(status(), QStringLiteral("Навигация в 1й панели"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

// F5 of a file inside the archive into the right panel's folder replaces the file of its name
// there without a question; the status bar names the one step the user sees, "Распаковка архива".
TEST_F(ArchivePanelWindowTest, AFileCopiedOutOfTheArchiveReplacesItsNamesakeWithoutAQuestion)
{
    TestEnv::writeFile(QStringLiteral("Правая/top.txt"), "mine");
    form->Frame2()->show();
    form->state().Path4 = form->state().Root_dir4 = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Правая"));
    form->state().Template4 = QStringLiteral("*.*");
    form->panels().panel[4].altFolders = QStringList();
    form->panels().Navigate(form->state().Path4, form->state().Template4, 4, 0, QString(), std::nullopt);
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(openRow(QStringLiteral("arc")));
    ASSERT_NE(form->panels().GetArcFlag(1), 0);
    QAbstractItemView *view = form->ListView1(1)->currentView();
    const QModelIndex top = UserInput::rowWithText(view, QStringLiteral("top"));
    ASSERT_TRUE(top.isValid());
    UserInput::clickRow(view, top);
    PaintedTexts painted;
    form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->label()->installEventFilter(&painted);
    UserInput::key(Qt::Key_F5);
    ASSERT_TRUE(UserInput::waitUntil([] {
        return TestEnv::readFile(TestEnv::home() + QStringLiteral("/Правая/top.txt")) == QByteArray("top");
    }, 30000));
    EXPECT_TRUE(painted.seen.contains(QStringLiteral("Распаковка архива"))) << painted.seen.join(u'|').toStdString();
    EXPECT_FALSE(painted.seen.contains(QStringLiteral("Перемещение файлов из временного каталога")))
        << painted.seen.join(u'|').toStdString();
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

// Ctrl+R with no RAR packer in the settings: the box names the program the shell looks for and
// where it looks for it, and nothing is made.
TEST_F(ArchivePanelWindowTest, PackingWithoutARarProgramSaysWhichProgramAndWhereItWasLookedFor)
{
    form.reset();
    ShellWindowFixture::writeIni(m_projects, m_projects + QStringLiteral("\\Дом"),
                                 QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n[Arc]\r\nRarPackPath=\r\n"));
    form = ShellWindowFixture::start(m_app);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QAbstractItemView *view = form->ListView1(1)->currentView();
    const QModelIndex row = UserInput::rowWithText(view, QStringLiteral("arc"));
    ASSERT_TRUE(row.isValid());
    UserInput::clickRow(view, row);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Программа rar"));
    UserInput::key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const Boxes::ScriptedBoxes::Shown &box = TestEnv::boxes().shown().back();
    EXPECT_EQ(box.prompt, QStringLiteral("Программа rar, необходимая для создания архива, не найдена ни в папке ") + m_app +
                              QStringLiteral(", ни в папках поиска программ (PATH). Создание архива в формате RAR невозможно!"));
    EXPECT_EQ(box.style, Boxes::vbCritical);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

} // namespace
