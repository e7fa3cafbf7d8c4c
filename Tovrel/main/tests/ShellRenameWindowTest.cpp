// "Проекты" > "Переименовать" in the shell's window as the program starts it: the name dialog
// as the selected row's kind asks for it, and the object renamed on disk.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/panels/FileNameInput.h"
#include "Tovrel/services/ShellNames.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// Renames rows of a real shell window through its menu bar and checks both the dialog's arguments
// and the resulting names on disk. SetUp lays out a project with a text file, a folder and an FTP
// work, then starts the form on it. The test queues the dialog's answer first, renameRow then
// clicks the row and picks the command, and nameDialog reads back what the dialog was shown with.
// Registry, the application path and the panel tables outlive a form, so SetUp and TearDown reset
// them between tests.
class ShellRenameWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Projects")));
        TestEnv::writeFile(QStringLiteral("Projects/Alpha/отчёт.txt"), "report");
        TestEnv::makeDir(QStringLiteral("Projects/Alpha/Папка"));
        // Written empty first, then given its address and user by WriteFtpWorkProps, so that the
        // row "сайт" stands for an FTP work and not a plain file.
        const QString site = TestEnv::writeFile(QStringLiteral("Projects/Alpha/сайт.url"), "");
        FtpWork::WorkProps props;
        props.user = QStringLiteral("user");
        ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(site), QStringLiteral("ftp://127.0.0.1/pub"), props));
        // The settings file has to be there before the form starts: it makes Alpha the current
        // project, whose rows panel 1 then lists.
        ShellWindowFixture::writeIni(m_projects, m_projects + QStringLiteral("\\Alpha"));
        m_form = ShellWindowFixture::start(m_app);
        m_form->setWidth(12000);
        m_form->setHeight(8000);
        // Lets the new size reach the controls before a test looks for a row to click.
        QApplication::processEvents();
        m_form->activateWindow();
    }
    void TearDown() override
    {
        // The form goes first, while the tables and the application path are still in place.
        m_form.reset();
        for (int n = 1; n <= 4; ++n)
            ShellNames::panelTable(n).clear();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }

    static bool there(const QString &relative)
    {
        return QFileInfo::exists(TestEnv::home() + QStringLiteral("/Projects/Alpha/") + relative);
    }
    // The row of panel 1 whose text matches exactly, the first one if several do, or null when
    // there is none. Rows show files without their extension: "отчёт" is отчёт.txt.
    Forms::ListItem *item(const QString &text)
    {
        for (Forms::ListItem *it : m_form->ListView1(1)->ListItems())
            if (it->Text() == text)
                return it;
        return nullptr;
    }
    // The row chosen with the mouse, then "Проекты" > "Переименовать".
    void renameRow(const QString &text)
    {
        QAbstractItemView *view = m_form->ListView1(1)->currentView();
        const QModelIndex row = UserInput::rowWithText(view, text);
        ASSERT_TRUE(row.isValid()) << text.toStdString();
        UserInput::clickRow(view, row);
        EXPECT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Переименовать")}),
                  QString());
    }
    // The arguments the name dialog was shown with last.
    static QVariantMap nameDialog()
    {
        // Searched from the newest box back, since the cases share one list of shown boxes and an
        // earlier case's dialog would otherwise be found. If the dialog was never shown the map is
        // empty, and the caption check fails.
        for (auto it = TestEnv::boxes().shown().rbegin(); it != TestEnv::boxes().shown().rend(); ++it)
            if (it->prompt == FileNameInput::kWindow)
                return it->arguments;
        return {};
    }

    QString m_app, m_projects;
    std::unique_ptr<Form1> m_form;
};

} // namespace

// The name dialog shows the picture of the row's kind for an FTP work and for no plain file or
// folder (those show their own icon), offers no extension but a file's, and the object takes
// the typed name on disk.
TEST_F(ShellRenameWindow, TheNameDialogAsksAsTheRowsKindDoes)
{
    // One rename each, run in one window. For "отчёт" the dialog must offer "txt"; typing "итог"
    // with "txt" turns отчёт.txt into итог.txt. For "сайт" no extension is offered or typed, yet
    // the file keeps its own: узел.url.
    struct Case {
        const char *row, *typed, *typedExt;
        const char *picture, *offeredExt;
        const char *before, *after;
    } cases[] = {
        {"сайт", "узел", "", "FTP_CloseFold", "", "сайт.url", "узел.url"},
        {"отчёт", "итог", "txt", "", "txt", "отчёт.txt", "итог.txt"},
        {"Папка", "Папка 2", "", "", "", "Папка", "Папка 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(item(QString::fromUtf8(c.row)));
        // Queued before the menu command, because the dialog opens inside renameRow and takes its
        // answer there; no answer left pending afterwards shows that it did ask.
        TestEnv::boxes().answerDialog(FileNameInput::kWindow, {{QStringLiteral("OKFlag"), true},
                                                                {QStringLiteral("FileName"), QString::fromUtf8(c.typed)},
                                                                {QStringLiteral("FileExtension"), QString::fromUtf8(c.typedExt)}});
        renameRow(QString::fromUtf8(c.row));
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
        const QVariantMap shown = nameDialog();
        EXPECT_EQ(shown.value(QStringLiteral("Caption")).toString(), QStringLiteral("Переименование проекта, файла или каталога"));
        EXPECT_EQ(shown.value(QStringLiteral("Prompt")).toString(), QStringLiteral("Введите новое имя"));
        EXPECT_EQ(shown.value(QStringLiteral("PictureName")).toString(), QString::fromUtf8(c.picture));
        EXPECT_EQ(shown.value(QStringLiteral("FileExtension")).toString(), QString::fromUtf8(c.offeredExt));
        EXPECT_FALSE(there(QString::fromUtf8(c.before)));
        EXPECT_TRUE(there(QString::fromUtf8(c.after)));
        // The panel must list the new name too, not only the disk.
        EXPECT_TRUE(item(QString::fromUtf8(c.typed)));
    }
}
