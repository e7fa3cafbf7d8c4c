// work.lst as the shell's commands write it, byte for byte, in the main window the program
// starts: a work renamed in the view window, a new work from "Проекты" > "Новый", a work
// copied into another project. The right panel's template stands in a line only where it
// differs from the main one (letter case ignored); a file no command changed keeps its bytes.

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/panels/FileNameInput.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/works/frmWorkProp.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class WorksListWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        for (const char *f : {"Дом/Чертежи/фасад.dwg", "Дом/Тексты/смета.txt", "Дом/Старое/письмо.txt", "Сад/план.txt"})
            TestEnv::writeFile(QStringLiteral("Проекты/") + QString::fromUtf8(f), "x");
        m_home = m_projects + QStringLiteral("\\Дом");
        m_garden = m_projects + QStringLiteral("\\Сад");
    }
    void TearDown() override
    {
        m_form.reset();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    static QString file(const QString &folder) { return WinPath::toNative(Works::fileOf(folder)); }
    static void writeLines(const QString &folder, const QStringList &lines)
    {
        QFile f(file(folder));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CodePage::toAnsi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        f.close();
        Files::SetAttr(Works::fileOf(folder), Files::vbHidden);
    }
    static QByteArray bytes(const QStringList &lines)
    {
        return CodePage::toAnsi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    void start(const QString &current)
    {
        ShellWindowFixture::writeIni(m_projects, current, QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n"));
        m_form = ShellWindowFixture::start(m_app);
        m_form->activateWindow();
        ASSERT_TRUE(UserInput::waitUntil([&] { return QApplication::activeWindow() == m_form.get(); }));
    }
    QAbstractItemView *view() const { return m_form->ListView1(1)->currentView(); }
    // The view window's row of that text clicked, the window active again as the window system
    // makes it when a dialog over it closes.
    void pick(const QString &text)
    {
        m_form->activateWindow();
        ASSERT_TRUE(UserInput::waitUntil([&] { return QApplication::activeWindow() == m_form.get(); }));
        ASSERT_TRUE(UserInput::waitUntil([&] { return UserInput::rowWithText(view(), text).isValid(); })) << text.toStdString();
        UserInput::clickRow(view(), UserInput::rowWithText(view(), text));
    }
    void open(const QString &text)
    {
        ASSERT_TRUE(UserInput::waitUntil([&] { return UserInput::rowWithText(view(), text).isValid(); })) << text.toStdString();
        UserInput::doubleClickRow(view(), UserInput::rowWithText(view(), text));
    }
    QString m_app, m_projects, m_home, m_garden;
    std::unique_ptr<Form1> m_form;
};

TEST_F(WorksListWindowTest, RenameNewWorkAndPasteWriteTheRightTemplateOnlyWhereItDiffers)
{
    // The second line as an earlier writer left it: the right template equal to the main one.
    const QString drawings = QStringLiteral("Планы,") + m_home + QStringLiteral("\\Чертежи?") + m_home +
                             QStringLiteral("\\Тексты,*.dwg|*.txt,0,True,False");
    writeLines(m_home, {drawings, QStringLiteral("Записки,") + m_home + QStringLiteral("\\Тексты,*.txt|*.TXT,0,False,False")});
    ASSERT_NO_FATAL_FAILURE(start(m_home));

    // "Проекты" > "Переименовать" on the work's row: the list written again from its works.
    ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("Записки")));
    {
        const TestEnv::RealWindow name(
            QStringLiteral("frmNewDoc"),
            [](QWidget &) {
                UserInput::type(QStringLiteral("Сметы"));

                UserInput::key(Qt::Key_Return);
            },
            FileNameInput::kWindow);
        ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Переименовать")}),
                  QString());
        ASSERT_EQ(name.shown(), 1);
    }
    const QStringList renamed = {drawings, QStringLiteral("Сметы,") + m_home + QStringLiteral("\\Тексты,*.txt,0,False,False")};
    EXPECT_TRUE(UserInput::waitUntil([&] { return TestEnv::readFile(file(m_home)) == bytes(renamed); }))
        << TestEnv::readFile(file(m_home)).toStdString();

    // "Проекты" > "Новый" > "Рабочий каталог": both templates "*.*", the right one left out.
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"),
                                  {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), m_home + QStringLiteral("\\Старое")}});
    {
        const TestEnv::RealWindow properties(QStringLiteral("frmWorkProp"), [](QWidget &w) {
            UserInput::press(qobject_cast<frmWorkProp *>(&w)->cmdOK);
        });
        ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"),
                                                             QStringLiteral("Рабочий каталог")}),
                  QString());
        ASSERT_EQ(properties.shown(), 1);
    }
    const QStringList added = renamed + QStringList{QStringLiteral("Старое,") + m_home + QStringLiteral("\\Старое,*.*,0,True,True")};
    EXPECT_EQ(TestEnv::readFile(file(m_home)), bytes(added));

    // Ctrl+C on a work's row, Ctrl+V in another project: its line there, the source list untouched.
    ASSERT_NO_FATAL_FAILURE(pick(QStringLiteral("Планы")));
    UserInput::key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("..")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Сад")));
    ASSERT_TRUE(UserInput::waitUntil([&] { return UserInput::rowWithText(view(), QStringLiteral("план")).isValid(); }));
    UserInput::key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(UserInput::waitUntil([&] { return QFileInfo::exists(file(m_garden)); }));
    EXPECT_EQ(TestEnv::readFile(file(m_garden)), bytes({drawings}));
    EXPECT_EQ(TestEnv::readFile(file(m_home)), bytes(added));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace
