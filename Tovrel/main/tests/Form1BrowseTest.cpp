// The panel filter taken from the folder browser's buttons, and the folder choice's title.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/Toolbar.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/main/ShellStartup.h"
#include "tests/support/TestEnv.h"

#include <QAbstractButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(Form1BrowseTest, FilterFollowsTheButtonsAndKeepsUseTemplate)
{
    Forms::Toolbar buttons;
    for (const char *k : {"CloseFold", "Work", "Relative", "Plans", "Package", "File", "ShowHidden", "UseTemplSubfld",
                          "mPack", "Mail", "User", "Org"})
        buttons.Buttons().Add(0, QString::fromLatin1(k), {}, Forms::Button::tbrCheck);
    for (const char *k : {"mPack", "Org", "CloseFold"})
        buttons.Buttons().Item(QString::fromLatin1(k))->setValue(1);
    panelFiltr f;
    f.UseTemplate = true;
    f.ShowMailFolders = true;
    f.ShowUsers = true;
    FilterFromBrowser(f, &buttons, QStringLiteral("  *.txt "));
    EXPECT_TRUE(f.ShowMailPacks);
    EXPECT_FALSE(f.ShowMailFolders);
    EXPECT_FALSE(f.ShowUsers);
    EXPECT_TRUE(f.ShowOrgs);
    EXPECT_TRUE(f.ShowFolders);
    EXPECT_FALSE(f.ShowFiles);
    EXPECT_TRUE(f.UseTemplate);
    EXPECT_EQ(f.Template, QStringLiteral("*.txt"));
}

// The folder choice goes through the box layer: the answer's path comes back as it was typed,
// a native one as the shell writes paths; the filter only for a panel, nothing after a cancel.
TEST(Form1BrowseTest, TheChoiceTakesTheBoxLayersAnswer)
{
    if (!BrowserBuiltIn())
        GTEST_SKIP() << "the folder browser is not configured";
    const QString start = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Старт")));
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    const QVariantMap chosen{{QStringLiteral("OKFlag"), true},
                             {QStringLiteral("Path"), WinPath::toNative(start)},
                             {QStringLiteral("File"), true},
                             {QStringLiteral("Template"), QStringLiteral(" *.doc ")}};
    const struct {
        QVariantMap answer;
        qint16 panel;
        QString result;
        bool filtered;
    } cases[] = {
        {{{QStringLiteral("OKFlag"), false}, {QStringLiteral("Path"), start}}, 1, QString(), false},
        {chosen, 0, start, false},
        {chosen, 4, start, true},
        // The path as the browser's path box held it, a blank typed after it included.
        {{{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), start + QStringLiteral(" ")}}, 0, start + QStringLiteral(" "), false},
    };
    for (const auto &c : cases) {
        boxes.answerDialog(QStringLiteral("frmBrowse"), c.answer);
        panelFiltr f;
        f.ShowFiles = false;
        QString title;
        EXPECT_EQ(BrowseForFolder(0, title, 0, start, c.panel, true, &f), c.result);
        EXPECT_EQ(title, QStringLiteral("Выбор папки"));
        const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmBrowse"));
        EXPECT_EQ(asked.value(QStringLiteral("title")).toString(), title);
        EXPECT_EQ(asked.value(QStringLiteral("Path")).toString(), start);
        EXPECT_EQ(asked.value(QStringLiteral("panel")).toInt(), c.panel);
        EXPECT_TRUE(asked.value(QStringLiteral("showArchives")).toBool());
        EXPECT_EQ(f.ShowFiles, c.filtered);
        EXPECT_EQ(f.Template, c.filtered ? QStringLiteral("*.doc") : panelFiltr().Template);
    }
    EXPECT_TRUE(boxes.unexpected().isEmpty());
}

// The window behind the named dialog: a cancel answers no folder and hides it.
TEST(Form1BrowseTest, TheRegisteredBrowserAnswersTheChosenFolderOrNothing)
{
    if (!BrowserBuiltIn())
        GTEST_SKIP() << "the folder browser is not configured";
    // The browser as the program's start-up registers it.
    Form1 shell;
    shell.setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(shell);
    const Boxes::DialogFactory show = Boxes::registeredDialog(QStringLiteral("frmBrowse"));
    ASSERT_TRUE(show);
    const QString start = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Старт")));
    QWidget *browser = BrowserWindow();
    auto clickWhenShown = [browser](const char *button) {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [browser, button, timer] {
            if (!browser->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            if (auto *b = browser->findChild<QAbstractButton *>(QString::fromLatin1(button)))
                b->click();
        });
        timer->start(20);
    };
    clickWhenShown("cmdCancel");
    const QVariantMap answer = show({{QStringLiteral("title"), QStringLiteral("Выбор папки")}, {QStringLiteral("Path"), start}});
    EXPECT_FALSE(answer.value(QStringLiteral("OKFlag")).toBool());
    EXPECT_TRUE(answer.value(QStringLiteral("Path")).toString().isEmpty());
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Выбор папки"));
    EXPECT_FALSE(browser->isVisible());
    // Asked without a caption, the browser keeps the one it had.
    clickWhenShown("cmdCancel");
    show({{QStringLiteral("Path"), start}});
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Выбор папки"));
}

} // namespace
