// The folder view dialog: the look stored in desktop.ini and read back, the picture list's
// pattern, and the dialog on a real main window offscreen (OK stores and relists the panel in
// the new colours; Apply, Cancel and Close store nothing and put the panel's look back).

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/panels/FolderViewSettings.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellPanelsFolderProp.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using FolderViewSettings::Look;

QString winDir(const QString &name)
{
    return WinPath::fromNative(TestEnv::makeDir(name));
}

void makePicture(const QString &winPath)
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(WinPath::toNative(winPath), "BMP"));
}

TEST(FolderViewCore, LookRoundTripsThroughDesktopIni)
{
    const QString folder = winDir(QStringLiteral("look"));
    const QString pic = folder + QStringLiteral("\\back.bmp");
    makePicture(pic);
    struct Case {
        const char *what;
        Look written, read;
    } cases[] = {
        {"RGB colours, centred and stretched", {pic, 0x00FF00, 0x123456, 4 * 65536 + 1}, {pic, 0x00FF00, 0x123456, 4 * 65536 + 1}},
        {"system colours, no picture", {QString(), qint32(0x80000008u), qint32(0x80000005u), 327680},
         {QString(), qint32(0x80000008u), qint32(0x80000005u), 327680}},
        {"a missing picture reads as none", {folder + QStringLiteral("\\gone.bmp"), 1, 2, 3}, {QString(), 1, 2, 3}},
        {"a name relative to the folder", {QStringLiteral("back.bmp"), 0, 0xFFFFFF, 2 * 65536 + 2}, {pic, 0, 0xFFFFFF, 2 * 65536 + 2}},
    };
    for (const Case &c : cases) {
        FolderViewSettings::write(folder, c.written);
        EXPECT_EQ(FolderViewSettings::read(folder), c.read) << c.what;
    }
    const QString ini = folder + QStringLiteral("\\desktop.ini");
    EXPECT_TRUE(Files::GetAttr(ini) & Files::vbHidden);
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("{BE098140-A513-11D0-A3A4-00C04FD706EC}"),
                                               QStringLiteral("IconArea_TextBackground"), {}, ini),
              QStringLiteral("0xFFFFFF"));
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("Tovrel"), QStringLiteral("Method"), {}, ini),
              QStringLiteral("131074"));

    // A folder without desktop.ini has the defaults.
    EXPECT_EQ(FolderViewSettings::read(winDir(QStringLiteral("plain"))),
              (Look{QString(), qint32(0x80000008u), qint32(0x80000005u), 327680}));
}

TEST(FolderViewCore, MethodAndPictureList)
{
    EXPECT_EQ(FolderViewSettings::withPlacement(327680 + 2, 3), 3 * 65536 + 2);
    EXPECT_EQ(FolderViewSettings::withZoom(4 * 65536 + 2, 1), 4 * 65536 + 1);
    EXPECT_EQ(FolderViewSettings::placementOf(4 * 65536 + 2), 4);
    EXPECT_EQ(FolderViewSettings::zoomOf(4 * 65536 + 2), 2);

    FolderViewSettings::PictureFilter f;
    f.admit(QStringLiteral("C:\\pics\\A.JPG"));  // already listed, whatever its case
    EXPECT_EQ(f.pattern, QStringLiteral("*.bmp;*.jpg;*.gif;*.jpeg"));
    f.admit(QStringLiteral("C:\\pics.d\\folder"));  // a dot only in the folder: no extension
    f.admit(QStringLiteral("C:\\pics\\logo.ico"));
    EXPECT_EQ(f.extensions, QStringLiteral("bmp,jpg,gif,jpeg,ico"));
    EXPECT_EQ(f.pattern, QStringLiteral("*.bmp;*.jpg;*.gif;*.jpeg;*.ico"));
    f.extensions = QStringLiteral("png, bmp");
    f.applyExtensions();
    EXPECT_EQ(f.pattern, QStringLiteral("*.png;*. bmp"));  // the blank stays and lists nothing

    const QString folder = winDir(QStringLiteral("pics"));
    for (const char *name : {"b.PNG", "a.png", "c.bmp", "note.txt"})
        QFile(WinPath::toNative(folder + QLatin1Char('\\') + QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    EXPECT_EQ(FolderViewSettings::pictureFiles(folder, f.pattern), (QStringList{"a.png", "b.PNG"}));
    EXPECT_EQ(FolderViewSettings::pictureFiles(folder, QStringLiteral("*.bmp;*.txt")), (QStringList{"c.bmp", "note.txt"}));
}

class FolderViewWindow : public testing::Test {
protected:
    void SetUp() override
    {
        QuentaSettings::setAppPath(winDir(QStringLiteral("app")));
        m_form = std::make_unique<Form1>();
        ShellStartup::install(*m_form);
        m_form->show();
        m_form->setWidth(12000);
        m_form->setHeight(8000);
        QApplication::processEvents();
        m_form->Form_Resize();
        folder = winDir(QStringLiteral("shown"));
        pic = folder + QStringLiteral("\\back.bmp");
        makePicture(pic);
        m_form->panels().panel[4].filter.ShowFiles = true;
        m_form->panels().Navigate(folder, QString(), 4, 0, QString(), std::nullopt);
        m_form->Ind_listview = 4;
    }
    void TearDown() override
    {
        m_form.reset();
        QuentaSettings::setAppPath(QString());
    }
    Forms::ListView *lv() { return m_form->ListView1(4); }
    // Opens the start-up's window for real; answer acts on it as a user would.
    bool run(const std::function<void(frmFolderProp &)> &answer)
    {
        return open(answer, [this] { return m_form->panels().FolderView(); });
    }
    bool open(const std::function<void(frmFolderProp &)> &answer, const std::function<bool()> &ask)
    {
        const TestEnv::RealWindow real(QStringLiteral("frmFolderProp"), [answer](QWidget &top) {
            auto *d = qobject_cast<frmFolderProp *>(&top);
            ASSERT_NE(d, nullptr);
            answer(*d);
        });
        const bool stored = ask();
        EXPECT_EQ(real.shown(), 1);
        return stored;
    }
    QString ini() const { return WinPath::toNative(folder + QStringLiteral("\\desktop.ini")); }
    std::unique_ptr<Form1> m_form;
    QString folder, pic;
};

// "Вид папки" asks the box layer for the start-up's window with the active panel and its folder;
// a scripted answer opens nothing and stores nothing.
TEST_F(FolderViewWindow, TheWindowIsAskedForByNameWithThePanelAndItsFolder)
{
    TestEnv::boxes().answerDialog(QStringLiteral("frmFolderProp"), {{QStringLiteral("Stored"), false}});
    EXPECT_FALSE(m_form->panels().FolderView());
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmFolderProp"));
    EXPECT_EQ(asked.value(QStringLiteral("panel")).toInt(), 4);
    EXPECT_EQ(asked.value(QStringLiteral("Path")).toString(), folder);
    EXPECT_FALSE(QFileInfo::exists(ini()));
}

TEST_F(FolderViewWindow, OpensWithTheStoredLookAndOkStoresAndRelists)
{
    bool opened = false;
    ASSERT_TRUE(m_form->panels().PopMenu2Commands.contains(QStringLiteral("mnuPopFoldView")));
    const auto answer = [&](frmFolderProp &d) {
        opened = true;
        // A fixed dialog whose client area holds the bottom row of buttons whole.
        EXPECT_NEAR(d.ScaleWidth(), 6345, 15);
        EXPECT_NEAR(d.ScaleHeight(), 7680, 15);
        EXPECT_GE(d.ScaleHeight(), d.Command1->Top() + d.Command1->Height());
        EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // A folder without desktop.ini: no picture, the system colours, tiled at its own size.
        EXPECT_EQ(d.folderPath->text(), folder);
        EXPECT_EQ(d.Check1->Value(), Forms::CheckBox::vbChecked);
        EXPECT_EQ(d.colour(1), DesktopIni::DefaultTextColor());
        EXPECT_EQ(d.colour(2), DesktopIni::DefaultTextBackground());
        EXPECT_TRUE(d.OptMethod[5]->isChecked());
        EXPECT_TRUE(d.OptZoom[0]->isChecked());
        d.showFolder(folder);
        d.FindFile(QStringLiteral("back.bmp"));
        EXPECT_EQ(d.PicFileName->text(), pic);
        d.OptMethod[4]->setValue(true);
        d.OptZoom[1]->setValue(true);
        d.setColour(1, 0x0000FF);
        d.setColour(2, 0x00FF00);
        // Made while the dialog is open: only a new listing shows it.
        QFile(WinPath::toNative(folder + QStringLiteral("\\later.txt"))).open(QIODevice::WriteOnly);
        d.OKButton_Click();
    };
    EXPECT_TRUE(open(answer, [this] {
        m_form->panels().PopMenu2Commands.value(QStringLiteral("mnuPopFoldView"))();
        return true;
    }));
    ASSERT_TRUE(opened);
    EXPECT_EQ(FolderViewSettings::read(folder), (Look{pic, 0x0000FF, 0x00FF00, 4 * 65536 + 1}));
    // The panel was listed again with the stored look.
    EXPECT_EQ(lv()->BackColor(), 0x00FF00);
    EXPECT_EQ(lv()->ForeColor(), 0x0000FF);
    EXPECT_EQ(lv()->PictureAlignment(), 4);
    EXPECT_FALSE(lv()->Picture().pixmap().isNull());
    EXPECT_EQ(m_form->PanelBackground[4].method, 4 * 65536 + 1);
    bool listed = false;
    for (Forms::ListItem *it : lv()->ListItems())
        listed = listed || it->Text().startsWith(QStringLiteral("later"));
    EXPECT_TRUE(listed);

    // Reopened, the stored look is on the dialog; "Нет рисунка" with OK stores no picture.
    EXPECT_TRUE(run([&](frmFolderProp &d) {
        EXPECT_EQ(d.PicFileName->text(), pic);
        EXPECT_EQ(d.Check1->Value(), Forms::CheckBox::vbUnchecked);
        EXPECT_TRUE(d.OptMethod[4]->isChecked());
        EXPECT_TRUE(d.OptZoom[1]->isChecked());
        EXPECT_EQ(d.File1->currentItem() ? d.File1->currentItem()->text() : QString(), QStringLiteral("back.bmp"));
        d.setNoPicture(true);
        d.OKButton_Click();
    }));
    EXPECT_EQ(FolderViewSettings::read(folder).picture, QString());
    EXPECT_TRUE(lv()->Picture().pixmap().isNull());
    EXPECT_EQ(lv()->BackColor(), 0x00FF00);
}

TEST_F(FolderViewWindow, ApplyChangesOnlyThePanelCancelAndCloseRestore)
{
    FolderViewSettings::write(folder, {QString(), 0x000000, 0xFFFFFF, 327680});
    m_form->panels().SelectNavigate(4);
    ASSERT_EQ(lv()->BackColor(), 0xFFFFFF);
    const QByteArray before = [&] {
        QFile f(ini());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // Apply shows the new colour on the panel; Cancel returns the look at opening and keeps the
    // dialog open; Apply again, then Close gives the panel the stored look.
    EXPECT_FALSE(run([&](frmFolderProp &d) {
        d.setColour(2, 0x0000FF);
        d.cmdView->click();
        EXPECT_EQ(lv()->BackColor(), 0x0000FF);
        d.CancelButton->click();
        EXPECT_EQ(lv()->BackColor(), 0xFFFFFF);
        EXPECT_EQ(d.colour(2), 0xFFFFFF);
        EXPECT_TRUE(d.isVisible());
        d.setColour(2, 0x00FF00);
        d.showFolder(folder);
        d.FindFile(QStringLiteral("back.bmp"));
        d.OptZoom[2]->setValue(true);
        d.cmdView->click();
        EXPECT_EQ(lv()->BackColor(), 0x00FF00);
        EXPECT_FALSE(lv()->Picture().pixmap().isNull());
        d.Command1->click();
    }));
    EXPECT_EQ(lv()->BackColor(), 0xFFFFFF);
    EXPECT_TRUE(lv()->Picture().pixmap().isNull());
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// A double click in the file list chooses the picture for the preview alone; Enter there
// applies it to the panel.
TEST_F(FolderViewWindow, EnterInTheFileListAppliesTheSettingsADoubleClickOnlyPreviews)
{
    FolderViewSettings::write(folder, {QString(), 0x000000, 0xFFFFFF, 327680});
    m_form->panels().SelectNavigate(4);
    ASSERT_TRUE(lv()->Picture().pixmap().isNull());
    EXPECT_FALSE(run([&](frmFolderProp &d) {
        d.showFolder(folder);
        const QModelIndex row = UserInput::rowWithText(d.File1, QStringLiteral("back.bmp"));
        ASSERT_TRUE(row.isValid());
        UserInput::doubleClickRow(d.File1, row);
        EXPECT_EQ(d.PicFileName->text(), pic);
        EXPECT_TRUE(lv()->Picture().pixmap().isNull());
        d.File1->setFocus();
        QTest::keyClick(d.File1, Qt::Key_Return);
        EXPECT_FALSE(lv()->Picture().pixmap().isNull());
        d.Command1->click();
    }));
}

// A fixed dialog without minimise and maximise; its four icons drawn on their buttons with a
// visual style, and without one lying over the buttons and working as they do.
TEST_F(FolderViewWindow, TheFixedDialogsIconsAreDrawnOnTheButtonsOrStandInForThem)
{
    for (const bool themed : {true, false}) {
        SCOPED_TRACE(themed ? "themed" : "classic");
        qputenv("TOVREL_VISUAL_STYLE", themed ? "on" : "off");
        FolderViewSettings::write(folder, {QString(), 0x000000, 0xFFFFFF, 327680});
        m_form->panels().SelectNavigate(4);
        EXPECT_FALSE(run([&](frmFolderProp &d) {
            EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
            EXPECT_EQ(d.minimumSize(), d.maximumSize());
            const std::pair<Forms::PictureBox *, Forms::CommandButton *> icons[] = {
                {d.picFolder, d.cmdBrowse}, {d.piccmdHellp, d.cmdHelp}, {d.picCancel, d.CancelButton}, {d.picExit, d.Command1}};
            for (const auto &[box, button] : icons) {
                ASSERT_NE(box, nullptr);
                EXPECT_FALSE(box->Picture().pixmap().isNull()) << button->objectName().toStdString();
                EXPECT_EQ(MakeGlimra::instance().isRegistered(button), themed) << button->objectName().toStdString();
                EXPECT_EQ(box->isVisible(), !themed) << button->objectName().toStdString();
                if (!themed)
                    EXPECT_TRUE(button->geometry().contains(box->geometry())) << button->objectName().toStdString();
            }
            if (themed) {
                d.Command1->click();
                return;
            }
            // The icon of "Отмена" gives the panel its look at opening back; the dialog stays.
            d.setColour(2, 0x0000FF);
            d.cmdView->click();
            ASSERT_EQ(lv()->BackColor(), 0x0000FF);
            UserInput::click(d.picCancel, QPoint(8, 8));
            EXPECT_EQ(lv()->BackColor(), 0xFFFFFF);
            EXPECT_TRUE(d.isVisible());
            // The icon of "Закрыть" closes it.
            UserInput::click(d.picExit, QPoint(8, 8));
            EXPECT_TRUE(UserInput::waitUntil([&] { return !d.isVisible(); }));
        }));
    }
    qunsetenv("TOVREL_VISUAL_STYLE");
}

// The application cache's folder is made (hidden) when its look is stored before it exists.
TEST_F(FolderViewWindow, TheLookOfAProjectWithoutCacheMakesItsHiddenCacheFolder)
{
    const QString project = winDir(QStringLiteral("project"));
    const QString cache = project + QStringLiteral("\\Cache");
    m_form->state().DirPath = project;
    m_form->Ind_listview = 3;
    EXPECT_TRUE(run([&](frmFolderProp &d) {
        EXPECT_EQ(d.folderPath->text(), cache);
        d.setColour(2, 0x00FF00);
        UserInput::press(d.OKButton);
    }));
    EXPECT_EQ(TestEnv::boxes().unexpected(), QStringList());
    ASSERT_TRUE(QFileInfo(WinPath::toNative(cache)).isDir());
    EXPECT_TRUE(Files::GetAttr(cache) & Files::vbHidden);
    EXPECT_EQ(FolderViewSettings::read(cache).backColour, 0x00FF00);
}

} // namespace
