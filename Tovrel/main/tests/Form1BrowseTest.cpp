// The panel filter taken from the folder browser's buttons, and the folder choice's title.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/Toolbar.h"
#include "Tovrel/main/Form1Browse.h"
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

TEST(Form1BrowseTest, TheBrowserAnswersTheChosenFolderOrNothing)
{
    if (!BrowserBuiltIn())
        GTEST_SKIP() << "the folder browser is not configured";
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
    QString title;
    clickWhenShown("cmdCancel");
    EXPECT_EQ(BrowseForFolder(0, title, 1, start, 0, false), QString());
    EXPECT_EQ(title, QStringLiteral("Выбор папки"));
    EXPECT_FALSE(browser->isVisible());
}

} // namespace
