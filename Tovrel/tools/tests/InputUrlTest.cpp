// The address dialog: the address it offers, the FTP address it builds, the names and folders
// of its save tab, and what it remembers between showings.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/Registry.h"
#include "Tovrel/tools/frmInputURL.h"
#include "Tovrel/web/WebOptions.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Platform/Forms/PictureBox.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Shows the dialog as a caller does; `act` runs on it once it is shown.
QVariantMap askWith(const QVariantMap &args, const std::function<void(frmInputURL &)> &act)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *d = qobject_cast<frmInputURL *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(*d);
    });
    timer->start(20);
    return frmInputURL::ask(args);
}

QStringList folderEntries(frmInputURL &d)
{
    QStringList out;
    for (int i = 1; i <= d.ImgCmbPath->ComboItems().Count(); ++i) {
        Forms::ComboItem *item = d.ImgCmbPath->ComboItems().Item(i);
        out << item->Text() + u'#' + item->Tag().toString();
    }
    return out;
}

const QVariantMap kAddress{{QStringLiteral("mode"), QStringLiteral("address")}};

// A typed FTP password serves the one answer; the next showing offers the address without it.
TEST(InputUrl, TheRememberedAddressKeepsNoPassword)
{
    const struct {
        const char *typed, *offered;
    } cases[] = {
        {"ftp://user:secret@host/pub/", "ftp://user@host/pub/"},
        {"FTP://user:p@ss@host:21/", "FTP://user@host:21/"},
        {"ftp://user@host/", "ftp://user@host/"},
        {"ftp://host:21/a@b/", "ftp://host:21/a@b/"},
        {"http://user:pw@example.org/", "http://user:pw@example.org/"},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const QVariantMap a = askWith(kAddress, [&typed](frmInputURL &d) {
            d.Text2->setText(typed);
            d.cmdOK->click();
        });
        EXPECT_EQ(a.value(QStringLiteral("URL")).toString(), typed);
        QString offered;
        askWith(kAddress, [&offered](frmInputURL &d) {
            offered = d.Text2->Text();
            d.cmdCancel->click();
        });
        EXPECT_EQ(offered, QString::fromUtf8(c.offered)) << c.typed;
        // Cancel leaves the remembered address as it was.
        askWith(kAddress, [&offered](frmInputURL &d) {
            offered = d.Text2->Text();
            d.cmdCancel->click();
        });
        EXPECT_EQ(offered, QString::fromUtf8(c.offered)) << c.typed;
    }
    // A link handed on by the browser serves its one showing; then the remembered one again.
    const QString remembered = frmInputURL::takeOfferedAddress();
    frmInputURL::offerAddress(QStringLiteral("ftp://u:p@host/a.zip"));
    EXPECT_EQ(frmInputURL::takeOfferedAddress(), QStringLiteral("ftp://u:p@host/a.zip"));
    EXPECT_EQ(frmInputURL::takeOfferedAddress(), remembered);
}

// A caller's address is shown decoded and selected whole; an empty one empties the field; the
// address tab alone with the toolbar for the address command.
TEST(InputUrl, APresetAddressIsShownDecodedAndSelected)
{
    frmInputURL d;
    const struct {
        const char *url, *shown;
    } cases[] = {
        {"http://h/%D0%BF%20x.htm", "http://h/п x.htm"},  // UTF-8
        {"http://h/%EF%20x.htm", "http://h/п x.htm"},     // the ANSI code page
        {"http://h/100%", "http://h/100%"},               // codes that cannot be read
        {"http://h/a%2", "http://h/a%2"},
    };
    for (const auto &c : cases) {
        d.build({{QStringLiteral("mode"), QStringLiteral("address")}, {QStringLiteral("URL"), QString::fromUtf8(c.url)}});
        EXPECT_EQ(d.Text2->Text(), QString::fromUtf8(c.shown)) << c.url;
        EXPECT_EQ(d.Text2->selectedText(), d.Text2->Text());
    }
    EXPECT_TRUE(d.SSTab1->TabVisible(0));
    EXPECT_FALSE(d.SSTab1->TabVisible(1));
    EXPECT_FALSE(d.Toolbar1->isHidden());
    EXPECT_EQ(d.Toolbar1->Buttons().Count(), 5);
    d.build({{QStringLiteral("mode"), QStringLiteral("address")}, {QStringLiteral("URL"), QString()}});
    EXPECT_EQ(d.Text2->Text(), QString());
    d.build({{QStringLiteral("mode"), QStringLiteral("download")}});
    EXPECT_TRUE(d.Toolbar1->isHidden());
    EXPECT_TRUE(d.Command1[2]->isHidden());
}

// The FTP button: the address from the FTP window's fields, its local side, and a hidden
// dialog; cancelled, nothing is left.
TEST(InputUrl, TheFtpButtonBuildsTheAddressFromTheFtpWindow)
{
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    const struct {
        const char *login, *port, *folder, *url, *remote;
    } cases[] = {
        {"ivan", "21", "pub/docs", "ftp://ivan:секрет@srv:21/pub/docs", "/pub/docs"},
        {"", "", "/pub", "ftp://srv/pub", "/pub"},
    };
    for (const auto &c : cases) {
        boxes.answerDialog(QStringLiteral("frmFTPprop"),
                           {{"OKFlag", true}, {"login", c.login}, {"password", "секрет"}, {"server", "srv"},
                            {"port", c.port}, {"folder", c.folder}, {"localName", "Сайт"},
                            {"paths", QStringList{"C:\\A", "C:\\B"}}, {"masks", QStringList{"*.htm", "*.txt"}},
                            {"child", true}, {"inChild", true}, {"transp", true}});
        frmInputURL d;
        d.build(kAddress);
        d.OKFlag = false;
        d.Show();
        d.Command1[2]->click();
        EXPECT_EQ(d.URL, QString::fromUtf8(c.url));
        EXPECT_EQ(d.Text2->Text(), d.URL);
        EXPECT_EQ(d.RemotePath, QString::fromUtf8(c.remote));
        EXPECT_EQ(d.LocalPath, QStringLiteral("C:\\A*C:\\B"));
        EXPECT_EQ(d.LocalTemplate, QStringLiteral("*.htm,*.txt"));
        EXPECT_EQ(d.LocalFlags, 7);
        EXPECT_EQ(d.LocalName, QStringLiteral("Сайт"));
        EXPECT_TRUE(d.ftpFlag);
        EXPECT_FALSE(d.OKFlag);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.answer().value(QStringLiteral("URL")).toString(), d.URL);
    }
    boxes.answerDialog(QStringLiteral("frmFTPprop"), {{"CancelFlag", true}});
    frmInputURL d;
    d.build({{QStringLiteral("mode"), QStringLiteral("address")}, {QStringLiteral("URL"), QStringLiteral("http://h/")}});
    d.Show();
    d.Command1[2]->click();
    EXPECT_TRUE(d.URL.isEmpty());
    EXPECT_TRUE(d.Text2->Text().isEmpty());
    EXPECT_TRUE(d.CancelFlag);
    EXPECT_FALSE(d.ftpFlag);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(boxes.unexpected().isEmpty());
}

// The save options: the name from the address, the panel's folder and its alternative folders
// with their numbers, the other folder through the folder browser.
TEST(InputUrl, TheSaveOptionsFillTheNameAndTheFolderList)
{
    const QString view = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Вид")));
    const QString right = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Правая")));
    const QString alt1 = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Доп1")));
    const QString alt2 = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Доп2")));
    const QString other = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Другая")));
    frmInputURL d;
    d.build({{QStringLiteral("mode"), QStringLiteral("download")},
             {QStringLiteral("URL"), QStringLiteral("example.org/files/%D1%84%D0%B0%D0%B9%D0%BB.zip")},  // shown decoded
             {QStringLiteral("rightEnabled"), true},
             {QStringLiteral("viewFolder"), view},
             {QStringLiteral("rightFolder"), right},
             {QStringLiteral("rightAltFolders"), QStringList{alt1, right + QStringLiteral("\\нет"), alt2}}});
    EXPECT_EQ(d.txtLocalName->Text(), QStringLiteral("файл.zip"));
    EXPECT_EQ(folderEntries(d), QStringList{view + QStringLiteral("#0")});
    EXPECT_EQ(d.GetActiveOptSave(), 0);
    d.optSave[1]->setValue(true);
    EXPECT_EQ(folderEntries(d), (QStringList{right + QStringLiteral("#0"), alt1 + QStringLiteral("#1"), alt2 + QStringLiteral("#3")}));
    EXPECT_EQ(d.LocalPath, right);
    EXPECT_EQ(d.GetActiveOptSave(), 1);
    EXPECT_EQ(d.answer().value(QStringLiteral("folderNumber")).toInt(), 0);

    // The other folder the first time: the folder browser asks; cancelled, the list stays empty.
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    boxes.answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), false}});
    d.optSave[2]->setValue(true);
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmBrowse")).value(QStringLiteral("title")).toString(), QStringLiteral("Выбор папки"));
    EXPECT_TRUE(folderEntries(d).isEmpty());
    EXPECT_TRUE(d.LocalPath.isEmpty());
    boxes.answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), other}});
    d.cmdBrowseLocalPath->click();
    EXPECT_EQ(folderEntries(d), QStringList{other + QStringLiteral("#0")});
    EXPECT_EQ(d.LocalPath, other);
    EXPECT_EQ(d.GetActiveOptSave(), 2);
    // Offered again without the browser.
    d.optSave[0]->setValue(true);
    d.optSave[2]->setValue(true);
    EXPECT_EQ(folderEntries(d), QStringList{other + QStringLiteral("#0")});

    // A panel whose own folder is gone still offers its alternative folders that exist.
    frmInputURL gone;
    gone.build({{QStringLiteral("mode"), QStringLiteral("download")},
                {QStringLiteral("URL"), QStringLiteral("http://example.org/a.zip")},
                {QStringLiteral("viewFolder"), view + QStringLiteral("\\нет")},
                {QStringLiteral("viewAltFolders"), QStringList{alt1}}});
    EXPECT_EQ(folderEntries(gone), QStringList{alt1 + QStringLiteral("#1")});
    EXPECT_EQ(gone.LocalPath, alt1);
    EXPECT_TRUE(boxes.unexpected().isEmpty());
}

// The page-save use: the name field and folders only; "Не создавать ярлык" for the web-site
// archive hides both.
TEST(InputUrl, NoShortcutForTheWebArchiveHidesTheNameAndTheFolders)
{
    frmInputURL d;
    d.build({{QStringLiteral("mode"), QStringLiteral("savePage")}, {QStringLiteral("ArcWebSave"), true},
             {QStringLiteral("address"), QStringLiteral("http://h/p.htm")}, {QStringLiteral("LocalName"), QStringLiteral("Страница")}});
    d.Show();
    EXPECT_FALSE(d.SSTab1->TabVisible(0));
    EXPECT_TRUE(d.SSTab1->TabVisible(1));
    EXPECT_TRUE(d.chkNoURL->isVisible());
    EXPECT_EQ(d.txtLocalName->Text(), QStringLiteral("Страница"));
    d.chkNoURL->setValue(1);
    EXPECT_FALSE(d.txtLocalName->isVisible());
    EXPECT_FALSE(d.Frame1->isVisible());
    EXPECT_EQ(d.SSTab1->TabCaption(1), QStringLiteral(" Сохранить "));
    d.chkNoURL->setValue(0);
    EXPECT_TRUE(d.txtLocalName->isVisible());
    EXPECT_TRUE(d.Frame1->isVisible());
    EXPECT_EQ(d.SSTab1->TabCaption(1), QStringLiteral(" Сохранить ярлык как"));
    d.Hide();
}

// The save tab's pictures follow what they stand beside, as the user ticks and unticks "Не
// создавать ярлык": the link picture goes and comes with the name field, the saving picture
// with the folders (kept by a page saved to a chosen folder, gone for the web-site archive).
TEST(InputUrl, TheSaveTabsPicturesFollowTheNameAndTheFolders)
{
    for (const bool archive : {true, false}) {
        frmInputURL d;
        d.build({{QStringLiteral("mode"), QStringLiteral("savePage")}, {QStringLiteral("ArcWebSave"), archive},
                 {QStringLiteral("address"), QStringLiteral("http://h/p.htm")}, {QStringLiteral("LocalName"), QStringLiteral("Страница")}});
        d.Show();
        ASSERT_TRUE(UserInput::waitUntil([&] { return d.chkNoURL->isVisible(); }));
        EXPECT_FALSE(d.picUrl->Picture().pixmap().isNull());
        EXPECT_FALSE(d.picSave->Picture().pixmap().isNull());
        const struct {
            bool ticked, url, save;
        } steps[] = {{true, false, !archive}, {false, true, true}};
        for (const auto &s : steps) {
            UserInput::click(d.chkNoURL, QPoint(8, d.chkNoURL->height() / 2));
            ASSERT_EQ(d.chkNoURL->Value() != 0, s.ticked) << archive;
            EXPECT_EQ(d.picUrl->isVisible(), s.url) << archive << s.ticked;
            EXPECT_EQ(d.txtLocalName->isVisible(), s.url) << archive << s.ticked;
            EXPECT_EQ(d.picSave->isVisible(), s.save) << archive << s.ticked;
            EXPECT_EQ(d.Frame1->isVisible(), s.save) << archive << s.ticked;
        }
        // Beside the name, clear of it.
        EXPECT_LE(d.picUrl->geometry().right(), d.txtLocalName->geometry().left());
        d.Hide();
    }
}

// The toolbar: offline work and the picture option switch for the whole shell; the pop-up and
// dialog buttons are kept for the next showing.
// A fixed dialog owned by the window it was opened from: no close box, no minimise or maximise,
// no size of its own choosing; its cancel button reads "Cancel".
TEST(InputUrl, TheDialogIsAFixedDialogOfItsOwner)
{
    QWidget owner;
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(UserInput::waitUntil([&] { return QApplication::activeWindow() == &owner; }));
    Qt::WindowFlags flags;
    QWidget *parent = nullptr;
    QString cancel;
    bool fixed = false;
    askWith(kAddress, [&](frmInputURL &d) {
        flags = d.windowFlags();
        parent = d.parentWidget();
        cancel = d.cmdCancel->text();
        fixed = d.minimumSize() == d.maximumSize();
        d.cmdCancel->click();
    });
    EXPECT_TRUE(flags & Qt::Dialog);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(fixed);
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(cancel, QStringLiteral("Cancel"));
}

TEST(InputUrl, TheToolbarSwitchesTheOptionsAndKeepsItsButtons)
{
    frmInputURL d;
    d.build(kAddress);
    Forms::ButtonCollection &b = d.Toolbar1->Buttons();
    for (int round = 0; round < 2; ++round) {
        const bool offline = WebOptions::IsOffline();
        d.Toolbar1_ButtonClick(QStringLiteral("Offline"));
        EXPECT_NE(WebOptions::IsOffline(), offline);
        EXPECT_EQ(b.Item(QStringLiteral("Offline"))->Image(), offline ? QStringLiteral("Connect") : QStringLiteral("Disconnect"));
        const bool pictures = WebOptions::IsInlineImagesOn();
        d.Toolbar1_ButtonClick(QStringLiteral("PicMode"));
        EXPECT_NE(WebOptions::IsInlineImagesOn(), pictures);
        EXPECT_EQ(b.Item(QStringLiteral("PicMode"))->Image(), pictures ? QStringLiteral("NoPic") : QStringLiteral("LoadPic"));
        EXPECT_EQ(b.Item(QStringLiteral("PicMode"))->ToolTipText(),
                  pictures ? QStringLiteral("Не показывать рисунки") : QStringLiteral("Показывать рисунки"));
    }
    const bool popups = d.answer().value(QStringLiteral("cPopW")).toBool();
    b.Item(QStringLiteral("ClosePopup"))->setValue(popups ? 0 : 1);
    d.Toolbar1_ButtonClick(QStringLiteral("ClosePopup"));
    b.Item(QStringLiteral("NoQ"))->setValue(1);
    d.Toolbar1_ButtonClick(QStringLiteral("NoQ"));
    EXPECT_EQ(d.answer().value(QStringLiteral("cPopW")).toBool(), !popups);
    frmInputURL next;
    next.build(kAddress);
    EXPECT_EQ(next.Toolbar1->Buttons().Item(QStringLiteral("ClosePopup"))->Value(), popups ? 0 : 1);
    EXPECT_EQ(next.Toolbar1->Buttons().Item(QStringLiteral("NoQ"))->Value(), 1);
    EXPECT_EQ(next.answer().value(QStringLiteral("NoQ")).toInt(), 1);
}

// "Обзор" and "Избранное": a chosen ".url" file gives its address, any other file its path; both
// clear what an FTP address left. OK on the save tab with no name fills name and folder first.
TEST(InputUrl, APickedPageFileFillsTheAddressAndOkFillsAnEmptyName)
{
    const QString link = TestEnv::writeFile(QStringLiteral("Избранное/Сайт.url"),
                                            "[InternetShortcut]\r\nURL=http://example.org/start.htm\r\n");
    const QString page = TestEnv::writeFile(QStringLiteral("Документы/стр.htm"), "<html></html>");
    // The file dialogs start in the shell folders "Personal" and "Favorites".
    const QString shellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    Registry::setString(Registry::HKEY_CURRENT_USER, shellFolders, QStringLiteral("Personal"),
                        WinPath::fromNative(TestEnv::home() + QStringLiteral("/Документы")));
    Registry::setString(Registry::HKEY_CURRENT_USER, shellFolders, QStringLiteral("Favorites"),
                        WinPath::fromNative(TestEnv::home() + QStringLiteral("/Избранное")));
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    const struct {
        QString file;
        int button;
        QString address;
    } cases[] = {
        {WinPath::fromNative(link), 1, QStringLiteral("http://example.org/start.htm")},
        {WinPath::fromNative(page), 0, WinPath::fromNative(page)},
    };
    for (const auto &c : cases) {
        frmInputURL d;
        d.build(kAddress);
        d.LocalPath = QStringLiteral("C:\\A*C:\\B");
        d.LocalTemplate = QStringLiteral("*.htm");
        d.LocalFlags = 7;
        Boxes::FileDialogAnswer chosen;
        chosen.cancelled = false;
        chosen.fileName = c.file;
        boxes.answerFile(chosen);
        d.Command1[c.button]->click();
        EXPECT_EQ(boxes.shown().back().arguments.value(QStringLiteral("initDir")).toString(),
                  WinPath::fromNative(TestEnv::home() + (c.button == 0 ? QStringLiteral("/Документы") : QStringLiteral("/Избранное"))));
        EXPECT_EQ(d.Text2->Text(), c.address);
        EXPECT_EQ(d.Text2->cursorPosition(), int(c.address.size()));
        EXPECT_TRUE(d.LocalPath.isEmpty() && d.LocalTemplate.isEmpty() && d.LocalName.isEmpty());
        EXPECT_EQ(d.LocalFlags, 0);
    }
    // A cancelled file dialog changes nothing.
    frmInputURL d;
    d.build({{QStringLiteral("mode"), QStringLiteral("download")},
             {QStringLiteral("URL"), QStringLiteral("http://h/a/b.zip")},
             {QStringLiteral("viewFolder"), WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Вид")))}});
    boxes.answerFile(Boxes::FileDialogAnswer{});
    d.Command1[0]->click();
    EXPECT_EQ(d.Text2->Text(), QStringLiteral("http://h/a/b.zip"));
    d.txtLocalName->clear();
    d.Text2->setText(QStringLiteral("http://h/c/d.rar"));
    d.OKButton_Click();
    const QVariantMap a = d.answer();
    EXPECT_EQ(a.value(QStringLiteral("URL")).toString(), QStringLiteral("http://h/c/d.rar"));
    EXPECT_EQ(a.value(QStringLiteral("LocalName")).toString(), QStringLiteral("d.rar"));
    EXPECT_EQ(a.value(QStringLiteral("LocalPath")).toString(), WinPath::fromNative(TestEnv::home() + QStringLiteral("/Вид")));
    EXPECT_TRUE(a.value(QStringLiteral("OKFlag")).toBool());
    EXPECT_TRUE(boxes.unexpected().isEmpty());
}

} // namespace
