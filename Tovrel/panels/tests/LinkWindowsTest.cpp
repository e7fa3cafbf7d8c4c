// The small windows of links as the shell's start-up shows them over a real project: the
// shortcut window of F11 ("frmCreateLnkMode") and the relative link's properties
// ("frmRelativeProp"), with their pictures and help; and a folder's properties ("frmFileProp").

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/Relatives.h"
#include "Quenta/cShell.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/panels/Works.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class LinkWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/Тексты/смета.txt"), "x");
        TestEnv::writeFile(QStringLiteral("Проекты/Сад/план.txt"), "x");
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/Relatives.dat"),
                           Relatives::Encode({{QStringLiteral("Огород"), QStringLiteral("Сад")}}));
        TestEnv::writeFile(QStringLiteral("Проекты/Сад/Relatives.dat"),
                           Relatives::Encode({{QStringLiteral("Жильё"), QStringLiteral("Дом")}}));
        m_home = m_projects + QStringLiteral("\\Дом");
        TestEnv::makeDir(QStringLiteral("Проекты/Сад/Грядки"));
        WorkEntry garden;
        garden.Name = QStringLiteral("Огород");
        garden.Paths = {m_projects + QStringLiteral("\\Сад")};
        garden.Template = QStringLiteral("*.*");
        garden.ShowSubFolders = true;
        Works::WorksAppend(m_home, {garden});
        ShellWindowFixture::writeIni(m_projects, m_home, QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n"));
        m_form = ShellWindowFixture::start(m_app);
    }
    void TearDown() override
    {
        m_form.reset();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // A click where panel n draws the row of that text and icon; false when none.
    bool clickRow(const QString &text, const QString &icon, Qt::MouseButton button = Qt::LeftButton, int n = 1)
    {
        Forms::ListView *list = m_form->ListView1(n);
        for (int i = 1; i <= list->ListItems().Count(); ++i) {
            Forms::ListItem *it = list->ListItems().Item(i);
            if (it->Text() == text && it->Icon() == icon) {
                it->EnsureVisible();
                QApplication::processEvents();
                UserInput::click(list->widget(), list->ItemRect(it, Forms::ListView::lvirLabel).center(), button);
                return true;
            }
        }
        return false;
    }
    static Forms::PictureBox *picture2(QWidget &w, int index)
    {
        for (auto *p : w.findChildren<Forms::PictureBox *>(QStringLiteral("Picture2")))
            if (p->Index() == index)
                return p;
        return nullptr;
    }
    QString m_app, m_projects, m_home;
    std::unique_ptr<Form1> m_form;
};

// F11 on a folder of the right panel: the shortcut window shows a picture beside each way of
// linking folders; a click on the picture beside the shell links or on the option area chooses
// that way. Its help button and F1 open help ("Файл справки не найден!" without the pages).
TEST_F(LinkWindowsTest, TheShortcutWindowHasItsPicturesAndHelp)
{
    bool driven = false;
    const TestEnv::RealWindow window(QStringLiteral("frmCreateLnkMode"), [&](QWidget &w) {
        driven = true;
        auto *optWork = w.findChild<QAbstractButton *>(QStringLiteral("optWork"));
        auto *optLnk = w.findChild<QAbstractButton *>(QStringLiteral("optLnk"));
        ASSERT_NE(optWork, nullptr);
        ASSERT_NE(optLnk, nullptr);
        Forms::PictureBox *area = picture2(w, 0), *lnk = picture2(w, 1), *work = picture2(w, 2);
        ASSERT_TRUE(area && lnk && work);
        for (Forms::PictureBox *p : {lnk, work}) {
            EXPECT_TRUE(p->isVisible());
            EXPECT_FALSE(p->Picture().pixmap().isNull()) << p->Index();
        }
        // Beside the option each stands for.
        EXPECT_LT(std::abs(lnk->geometry().center().y() - optLnk->geometry().center().y()), 4);
        EXPECT_LT(std::abs(work->geometry().center().y() - optWork->geometry().center().y()), 4);
        {
            EXPECT_TRUE(optWork->isEnabled());
            optWork->setChecked(true);
            UserInput::press(lnk);
            EXPECT_TRUE(optLnk->isChecked());
            UserInput::click(area, QPoint(area->width() - 3, area->height() - 3));
            EXPECT_TRUE(optWork->isChecked());
        }
        auto *help = w.findChild<QPushButton *>(QStringLiteral("HelpButton"));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->toolTip(), QStringLiteral("Помощь"));
        EXPECT_FALSE(help->icon().isNull());
        for (int i = 0; i < 2; ++i)
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки не найден!"));
        UserInput::press(help);
        w.activateWindow();
        UserInput::waitUntil([&] { return w.isActiveWindow(); });
        UserInput::key(Qt::Key_F1);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        UserInput::press(w.findChild<QPushButton *>(QStringLiteral("CancelButton")));
    });
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Рабочие каталоги"), QStringLiteral("Огород")}),
              QString());
    ASSERT_TRUE(clickRow(QStringLiteral("Грядки"), QStringLiteral("CloseFold"), Qt::LeftButton, 4));
    UserInput::key(Qt::Key_F11);
    EXPECT_TRUE(UserInput::waitUntil([&] { return driven; }));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// F11 on two files of the right panel: the shortcut window opens with the focus on the name and
// its help button themed; with "Давать имена ярлыкам автоматически " chosen the second file's
// shortcut is named without asking and takes the icon the dialog left (the first file's).
TEST_F(LinkWindowsTest, AFileNamedWithoutAskingTakesTheIconTheLastDialogLeft)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/урожай.txt"), "y");
    int shown = 0;
    const TestEnv::RealWindow window(QStringLiteral("frmCreateLnkMode"), [&](QWidget &w) {
        ++shown;
        EXPECT_EQ(QApplication::focusWidget(), w.findChild<QWidget *>(QStringLiteral("Text1")));
        EXPECT_EQ(MakeGlimra::instance().kindOf(w.findChild<QPushButton *>(QStringLiteral("HelpButton"))),
                  QStringLiteral("Button"));
        UserInput::press(w.findChild<QAbstractButton *>(QStringLiteral("OptAuto")));
        UserInput::press(w.findChild<QPushButton *>(QStringLiteral("OKButton")));
    });
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Рабочие каталоги"), QStringLiteral("Огород")}),
              QString());
    ASSERT_TRUE(clickRow(QStringLiteral("план"), QStringLiteral("Any_File"), Qt::LeftButton, 4) ||
                clickRow(QStringLiteral("план.txt"), QStringLiteral("Any_File"), Qt::LeftButton, 4));
    Forms::ListView *right = m_form->ListView1(4);
    Forms::ListItem *second = nullptr;
    for (Forms::ListItem *it : right->ListItems())
        if (it->Text().startsWith(QStringLiteral("урожай")))
            second = it;
    ASSERT_NE(second, nullptr);
    UserInput::click(right->widget(), right->ItemRect(second, Forms::ListView::lvirLabel).center(), Qt::LeftButton,
                     Qt::ControlModifier);
    UserInput::key(Qt::Key_F11);
    EXPECT_EQ(shown, 1);
    cShell shell;
    QStringList icons;
    for (const char *name : {"план", "урожай"}) {
        QString target, work, args, icon;
        qint32 index = 0, show = 0;
        ASSERT_NE(shell.GetShellLinkInfo(m_home + u'\\' + QString::fromUtf8(name) + QStringLiteral(".lnk"), target, work, args,
                                         icon, index, show),
                  0)
            << name;
        icons << icon;
    }
    EXPECT_EQ(icons, (QStringList{m_projects + QStringLiteral("\\Сад\\план.txt"), m_projects + QStringLiteral("\\Сад\\план.txt")}));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// "Свойства" of a relative link's row: a dialog of the main window's in which both ends of the
// link show the relative link's picture.
TEST_F(LinkWindowsTest, TheRelativesWindowShowsTheLinkPictureAtBothEnds)
{
    bool driven = false;
    const TestEnv::RealWindow window(QStringLiteral("frmRelativeProp"), [&](QWidget &w) {
        driven = true;
        // A dialog of the main window's, without a close box.
        ASSERT_NE(w.windowHandle(), nullptr);
        EXPECT_EQ(w.windowHandle()->transientParent(), m_form->windowHandle());
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        for (const char *name : {"Picture1", "Picture2"}) {
            auto *picture = w.findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_NE(picture, nullptr) << name;
            EXPECT_TRUE(picture->isVisible()) << name;
            EXPECT_FALSE(picture->pixmap().isNull()) << name;
        }
        auto *cancel = w.findChild<QPushButton *>(QStringLiteral("CancelButton"));
        ASSERT_NE(cancel, nullptr);
        UserInput::press(cancel);
    });
    ASSERT_TRUE(clickRow(QStringLiteral("Огород"), QStringLiteral("Relative")));
    const QString chosen = UserInput::chooseInPopupOpenedBy(
        [&] { clickRow(QStringLiteral("Огород"), QStringLiteral("Relative"), Qt::RightButton); }, {QStringLiteral("Свойства")});
    EXPECT_EQ(chosen, QString());
    EXPECT_TRUE(UserInput::waitUntil([&] { return driven; }));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// "Свойства" of a folder's row: the properties window stands over the main window and names
// the folder.
TEST_F(LinkWindowsTest, AFoldersPropertiesAreADialogOfTheMainWindow)
{
    bool driven = false;
    const TestEnv::RealWindow window(QStringLiteral("frmFileProp"), [&](QWidget &w) {
        driven = true;
        ASSERT_NE(w.windowHandle(), nullptr);
        EXPECT_EQ(w.windowHandle()->transientParent(), m_form->windowHandle());
        EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Тексты"))) << w.windowTitle().toStdString();
        auto *buttons = w.findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        UserInput::press(buttons->button(QDialogButtonBox::Ok));
    });
    ASSERT_TRUE(clickRow(QStringLiteral("Тексты"), QStringLiteral("CloseFold")));
    const QString chosen = UserInput::chooseInPopupOpenedBy(
        [&] { clickRow(QStringLiteral("Тексты"), QStringLiteral("CloseFold"), Qt::RightButton); }, {QStringLiteral("Свойства")});
    EXPECT_EQ(chosen, QString());
    EXPECT_TRUE(UserInput::waitUntil([&] { return driven; }));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace
