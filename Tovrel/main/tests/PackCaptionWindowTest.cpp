// A letter pack opened by Alt+Enter in the main window the program starts, over a real mail
// database: the window's caption names it when it is one of the current project's packs; a pack
// that went to another project since it was listed is reported, the caption left.


#include "Perivo/Perivo.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PackCaptionWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
        TestEnv::makeDir(QStringLiteral("Проекты/Сад"));
        Perivo mail;
        mail.setAppPath(m_app);
        const QString file = mail.GetDatabaseName();
        QDir().mkpath(QFileInfo(WinPath::toNative(file)).absolutePath());
        mail.CorrectDB(file);
        Dao::Database db = Dao::DBEngine::OpenDatabase(file);
        for (const char *sql : {
                 R"(INSERT INTO Packs (Name, Deleted) VALUES ("Сметы", False))",
                 R"(INSERT INTO Packs (Name, Deleted) VALUES ("Счета", False))",
                 R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 1, "Проекты\Дом", False))",
                 R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (2, 1, "Проекты\Дом", False))",
             })
            db.Execute(QString::fromUtf8(sql));
        db.Close();
    }
    void TearDown() override
    {
        m_form.reset();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // Alt+Enter on the row of that text in panel n.
    void openPack(int n, const QString &text)
    {
        QAbstractItemView *view = m_form->ListView1(n)->currentView();
        const QModelIndex row = UserInput::rowWithText(view, text);
        ASSERT_TRUE(row.isValid()) << text.toStdString();
        UserInput::clickRow(view, row);
        UserInput::key(Qt::Key_Return, Qt::AltModifier);
        ASSERT_TRUE(UserInput::waitUntil([&] { return m_form->panels().panel[size_t(n)].packNumber > 0; }));
    }
    QString m_app, m_projects;
    std::unique_ptr<Form1> m_form;
};

TEST_F(PackCaptionWindowTest, TheCaptionNamesAPackOfTheCurrentProjectOnly)
{
    ShellWindowFixture::writeIni(m_projects, m_projects + QStringLiteral("\\Дом"));
    m_form = ShellWindowFixture::start(m_app);
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    const QString before = m_form->Caption();

    // The second pack listed goes to another project meanwhile (the mail client moved it).
    Perivo mail;
    mail.setAppPath(m_app);
    Dao::Database db = Dao::DBEngine::OpenDatabase(mail.GetDatabaseName());
    db.Execute(QStringLiteral("UPDATE Projects SET Project = \"Проекты\\Сад\" WHERE [Obj ID] = 2"));
    db.Close();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Пачка не найдена"));
    ASSERT_NO_FATAL_FAILURE(openPack(1, QStringLiteral("Счета")));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, QStringLiteral("Ошибка: Пачка не найдена в базе"));
    EXPECT_EQ(TestEnv::boxes().shown()[0].style & Boxes::vbCritical, Boxes::vbCritical);
    EXPECT_EQ(m_form->Caption(), before);

    // ".." back to the project (the pack, looked up again, is reported once more), whose own pack
    // names the window.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Пачка не найдена"));
    QAbstractItemView *view = m_form->ListView1(1)->currentView();
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("..")));
    UserInput::key(Qt::Key_Return);
    ASSERT_TRUE(UserInput::waitUntil([&] { return m_form->panels().panel[1].packNumber == 0; }));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_NO_FATAL_FAILURE(openPack(1, QStringLiteral("Сметы")));
    EXPECT_EQ(m_form->Caption(), QStringLiteral("Товрель - пачка писем \"Сметы\""));
    EXPECT_EQ(TestEnv::boxes().shown().size(), 2u);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// ".." of a pack's letters refreshes the folder with the pack's row selected and ".." selected in
// the right panel; a pack that went to another project meanwhile is reported and no pack row is
// selected. The pointer resting over the empty space of such a pack's letters says so too.
TEST_F(PackCaptionWindowTest, DotDotOfAPackSelectsItsRowAgainOrReportsItGone)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/план.txt"), "p");
    ShellWindowFixture::writeIni(m_projects, m_projects + QStringLiteral("\\Дом"));
    m_form = ShellWindowFixture::start(m_app);
    m_form->setGeometry(0, 0, 900, 600);
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    // The right panel on a folder, a row other than ".." clicked there.
    ShellPanels &p = m_form->panels();
    m_form->Frame2()->show();
    m_form->state().Path4 = m_form->state().Root_dir4 = m_projects + QStringLiteral("\\Сад");
    m_form->state().Template4 = QStringLiteral("*.*");
    p.panel[4].altFolders = QStringList();
    p.Navigate(m_form->state().Path4, m_form->state().Template4, 4, 0, QString(), std::nullopt);
    QApplication::processEvents();
    QAbstractItemView *right = m_form->ListView1(4)->currentView();
    ASSERT_TRUE(UserInput::rowWithText(right, QStringLiteral("план")).isValid());
    UserInput::clickRow(right, UserInput::rowWithText(right, QStringLiteral("план")));
    ASSERT_EQ(m_form->ListView1(4)->SelectedItem()->Text(), QStringLiteral("план"));

    auto back = [&] {
        QAbstractItemView *view = m_form->ListView1(1)->currentView();
        UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("..")));
        UserInput::key(Qt::Key_Return);
        ASSERT_TRUE(UserInput::waitUntil([&] { return p.panel[1].packNumber == 0; }));
    };
    ASSERT_NO_FATAL_FAILURE(openPack(1, QStringLiteral("Сметы")));
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NE(m_form->ListView1(1)->SelectedItem(), nullptr);
    EXPECT_EQ(m_form->ListView1(1)->SelectedItem()->Text(), QStringLiteral("Сметы"));
    ASSERT_NE(m_form->ListView1(4)->SelectedItem(), nullptr);
    EXPECT_EQ(m_form->ListView1(4)->SelectedItem()->Text(), QStringLiteral(".."));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());

    // The second pack goes to another project while its letters are shown.
    ASSERT_NO_FATAL_FAILURE(openPack(1, QStringLiteral("Счета")));
    Perivo mail;
    mail.setAppPath(m_app);
    Dao::Database db = Dao::DBEngine::OpenDatabase(mail.GetDatabaseName());
    db.Execute(QStringLiteral("UPDATE Projects SET Project = \"Проекты\\Сад\" WHERE [Obj ID] = 2"));
    db.Close();
    QWidget *rows = m_form->ListView1(1)->currentView()->viewport();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Пачка не найдена"));
    UserInput::move(rows, QPoint(rows->width() / 2, rows->height() - 4));
    EXPECT_TRUE(UserInput::waitUntil([] { return TestEnv::boxes().pendingAnswers() == 0; }));
    TestEnv::boxes().clear();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Пачка не найдена"));
    ASSERT_NO_FATAL_FAILURE(back());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, QStringLiteral("Ошибка: Пачка не найдена в базе"));
    ASSERT_NE(m_form->ListView1(1)->SelectedItem(), nullptr);
    EXPECT_EQ(m_form->ListView1(1)->SelectedItem()->Text(), QStringLiteral(".."));
    EXPECT_TRUE(UserInput::rowWithText(m_form->ListView1(1)->currentView(), QStringLiteral("Сметы")).isValid());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace

