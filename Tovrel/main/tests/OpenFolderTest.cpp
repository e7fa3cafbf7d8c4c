// "Открыть папку" of both panels on a main window with the shell's start-up installed: the
// folder browser answered as a user does (a path typed, OK), and the drive menus' "..." entry
// that opens the same browser.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/dialogs/frmBrowse.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class OpenFolder : public testing::Test {
protected:
    void SetUp() override
    {
        const QString app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(app);
        form = std::make_unique<Form1>();
        form->setAppPath(app);
        ShellStartup::install(*form, nullptr);
        form->show();
        form->Frame2()->show();
        // Every panel shows what the window's load gives it: folders and files of any name.
        for (int n = 1; n <= 4; ++n) {
            panelFiltr &f = form->panels().panel[n].filter;
            f.ShowFolders = f.ShowPackages = f.ShowPlans = f.ShowRelatives = f.ShowWorks = f.ShowFiles = f.UseTemplate = true;
            f.Template = QStringLiteral("*.*");
        }
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        QuentaSettings::setAppPath(QString());
    }
    // The browser answers the path as typed into its path box, folders and files shown, with OK.
    void typeIntoBrowser(const QString &path)
    {
        TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true},
                                                                    {QStringLiteral("Path"), path},
                                                                    {QStringLiteral("CloseFold"), true},
                                                                    {QStringLiteral("File"), true}});
    }
    QStringList texts(int n)
    {
        QStringList out;
        for (Forms::ListItem *item : form->ListView1(n)->ListItems())
            out << item->Text();
        return out;
    }
    std::unique_ptr<Form1> form;
};

TEST_F(OpenFolder, ATypedPathIsListedWithItsFoldersAndFiles)
{
    TestEnv::writeFile(QStringLiteral("Typed/plan.txt"), "p");
    TestEnv::makeDir(QStringLiteral("Typed/Sub"));
    const QString native = TestEnv::home() + QStringLiteral("/Typed");
    const QString typed = WinPath::fromNative(native);
    // As the shell writes paths, with a closing separator, as the system writes them and with a
    // small drive letter (the browser's path is taken as typed: blanks around it name another
    // folder).
    const QString lowerDrive = typed.at(0).toLower() + typed.mid(1);
    for (const QString &text : {typed, typed + u'\\', native, native + u'/', lowerDrive}) {
        for (const char *menu : {"mnuRightOpenFold", "mnuLeftOpenFolder"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(menu), text).toStdString());
            const int n = QString::fromLatin1(menu) == QLatin1String("mnuRightOpenFold") ? 4 : 1;
            if (!form->panels().MenuCommands.contains(QString::fromLatin1(menu))) {
                ADD_FAILURE() << "no command";
                continue;
            }
            form->ListView1(n)->ListItems().Clear();
            // The right panel hidden, as the start leaves it.
            if (n == 4 && form->Menus(QStringLiteral("mnuViewWork"))->Checked())
                form->panels().mnuViewWork_Click();
            typeIntoBrowser(text);
            form->panels().MenuCommands.value(QString::fromLatin1(menu))();
            EXPECT_TRUE(WinPath::samePath(n == 4 ? form->state().Path4 : form->state().Path1, typed))
                << (n == 4 ? form->state().Path4 : form->state().Path1).toStdString();
            EXPECT_TRUE(texts(n).contains(QStringLiteral("plan"))) << texts(n).join(u',').toStdString();
            EXPECT_TRUE(texts(n).contains(QStringLiteral("Sub"))) << texts(n).join(u',').toStdString();
        }
    }
}

// A drive chosen from the arrow's menu of "Path1Visible" or "Work" keeps that button's pressed
// state for the toolbar's next click.
TEST_F(OpenFolder, ADriveChosenFromTheArrowKeepsItsButtonsPressedState)
{
    form->panels().DiskLst();
    Forms::Toolbar *tb = form->Toolbar1();
    for (const char *button : {"Path1Visible", "Work"}) {
        SCOPED_TRACE(button);
        Forms::Button *b = tb->Buttons().Item(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        ASSERT_GT(b->ButtonMenus().Count(), 1);
        const QString drive = b->ButtonMenus().Item(1)->Text();
        // The kept state differs from the one shown.
        const size_t index = size_t(b->Index());
        form->ToolbarButtonValues[index] = b->Value() == Forms::Button::tbrPressed ? 0 : 1;
        QWidget *face = b->widget();
        ASSERT_TRUE(face);
        const QString why = UserInput::chooseInPopupOpenedBy(
            [&] { UserInput::click(face, QPoint(face->width() - 3, face->height() / 2)); }, {drive});
        ASSERT_EQ(why, QString());
        EXPECT_EQ(form->ToolbarButtonValues[index], b->Value() == Forms::Button::tbrPressed ? 1 : 0);
    }
}

TEST_F(OpenFolder, BothDriveMenusEndWithTheFolderChooser)
{
    form->panels().DiskLst();
    Forms::Toolbar *tb = form->Toolbar1();
    for (const char *button : {"Path1Visible", "Work"}) {
        SCOPED_TRACE(button);
        Forms::Button *b = tb->Buttons().Item(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        ASSERT_GT(b->ButtonMenus().Count(), 0);
        EXPECT_TRUE(b->ButtonMenus().Item(b->ButtonMenus().Count())->Key().startsWith(QStringLiteral("... ")));
    }
}

} // namespace
