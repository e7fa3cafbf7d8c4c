// The name, comments and icon window "InputNameAndComments": how it was left decides what the
// caller gets back; its application chooser starts where the object's cache is.

#include "Tovrel/dialogs/NameAndComments.h"
#include "Tovrel/dialogs/frmInputbox2.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Settings/Registry.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <functional>

using namespace Dialogs;

namespace {

// Runs the window the program's start-up registers and acts on it once it is shown.
QVariantMap askWith(const QVariantMap &arguments, const std::function<void(frmInputbox2 &)> &act)
{
    Form1 shell;
    shell.setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(shell);
    const Boxes::DialogFactory dialog = Boxes::registeredDialog(QStringLiteral("InputNameAndComments"));
    bool acted = false;
    QTimer::singleShot(0, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<frmInputbox2 *>(top); w && w->isVisible()) {
                acted = true;
                act(*w);
            }
    });
    const QVariantMap answer = dialog ? dialog(arguments) : QVariantMap();
    EXPECT_TRUE(acted);
    return answer;
}

const QVariantMap kOffered{{"name", "Сад"},
                           {"comments", "Весенние работы"},
                           {"caption", "Создание Составного Проекта"},
                           {"nameLabel", "Введите имя составного проекта"},
                           {"iconFile", "C:\\icons\\sad.ico"},
                           {"iconIndex", 3}};

TEST(InputNameAndComments, HowTheWindowIsLeftDecidesTheAnswer)
{
    struct Case {
        const char *how;
        std::function<void(frmInputbox2 &)> act;
        int result;
        QString name, comments;
    };
    const Case cases[] = {
        {"OK after typing",
         [](frmInputbox2 &w) {
             w.txtName->setText(QStringLiteral("Огород"));
             w.txtComments->setText(QStringLiteral("Летом"));
             w.cmdOK->click();
         },
         1, "Огород", "Летом"},
        {"Отмена after typing",
         [](frmInputbox2 &w) {
             w.txtName->setText(QStringLiteral("Огород"));
             w.cmdCancel->click();
         },
         -1, "", ""},
        // The close box: the caller's texts come back, whatever was typed.
        {"closed",
         [](frmInputbox2 &w) {
             w.txtName->setText(QStringLiteral("Огород"));
             w.close();
         },
         0, "Сад", "Весенние работы"},
    };
    // A fixed tool window: a close box, no minimise or maximise, no size of the user's choosing.
    Qt::WindowFlags flags;
    bool fixed = false;
    askWith(kOffered, [&](frmInputbox2 &w) {
        flags = w.windowFlags();
        fixed = w.minimumSize() == w.maximumSize();
        w.cmdCancel->click();
    });
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(fixed);
    for (const Case &c : cases) {
        const QVariantMap a = askWith(kOffered, c.act);
        EXPECT_EQ(a.value("result").toInt(), c.result) << c.how;
        EXPECT_EQ(a.value("name").toString(), c.name) << c.how;
        EXPECT_EQ(a.value("comments").toString(), c.comments) << c.how;
        // The icon passed in comes back untouched; no application was asked for.
        EXPECT_EQ(a.value("iconFile").toString(), QStringLiteral("C:\\icons\\sad.ico")) << c.how;
        EXPECT_EQ(a.value("iconIndex").toInt(), 3) << c.how;
        EXPECT_FALSE(a.contains("application")) << c.how;
    }
}

TEST(InputNameAndComments, TheWindowShowsTheCallersTextsAndItsOwnPrompts)
{
    askWith({{"name", "Пачка 1"}, {"caption", "Переименование Пачки писем"}}, [](frmInputbox2 &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Переименование Пачки писем"));
        EXPECT_EQ(w.txtName->Text(), QStringLiteral("Пачка 1"));
        // Prompts the caller leaves empty keep the window's own.
        EXPECT_EQ(w.lblName->Caption(), QStringLiteral("Введите имя проекта:"));
        EXPECT_EQ(w.lblComments->Caption(), QStringLiteral("Комментарии:"));
        EXPECT_TRUE(w.cmdProp->isHidden());
        w.cmdOK->click();
    });
}

// The picture opens the icon picker with either button (its tool tip names the right one).
TEST(InputNameAndComments, AnIconPickedWithAnEnvironmentReferenceComesBackExpanded)
{
    Boxes::FileDialogAnswer picked;
    picked.cancelled = false;
    picked.fileName = QStringLiteral("%USERPROFILE%\\icons\\sad.ico");
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        SCOPED_TRACE(int(button));
        TestEnv::boxes().answerFile(picked, QStringLiteral("Смена иконки"));
        const QVariantMap a = askWith(kOffered, [button](frmInputbox2 &w) {
            UserInput::click(w.Picture1, w.Picture1->rect().center(), button);
            w.cmdOK->click();
        });
        const QString icon = a.value("iconFile").toString();
        EXPECT_EQ(icon, Registry::ExpandEnvironmentStrings(picked.fileName));
        EXPECT_FALSE(icon.contains(u'%')) << icon.toStdString();
        EXPECT_TRUE(icon.endsWith(QStringLiteral("\\icons\\sad.ico")));
        EXPECT_EQ(a.value("iconIndex").toInt(), 0);
    }
    // A cancelled picker changes nothing.
    TestEnv::boxes().answerFile(Boxes::FileDialogAnswer{}, QStringLiteral("Смена иконки"));
    const QVariantMap kept = askWith(kOffered, [](frmInputbox2 &w) {
        UserInput::click(w.Picture1, w.Picture1->rect().center(), Qt::RightButton);
        w.cmdOK->click();
    });
    EXPECT_EQ(kept.value("iconFile").toString(), QStringLiteral("C:\\icons\\sad.ico"));
    EXPECT_EQ(kept.value("iconIndex").toInt(), 3);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

TEST(InputNameAndComments, TheApplicationChooserStartsInTheCacheOfTheViewFolder)
{
    const QString project = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Сад")));
    const QString programs = QStringLiteral("C:\\Programs");
    EXPECT_EQ(applicationStartFolder(project, programs), programs);
    TestEnv::makeDir(QStringLiteral("Проекты/Сад/Cache"));
    EXPECT_TRUE(WinPath::samePath(applicationStartFolder(project, programs), project + QStringLiteral("\\Cache")));
    EXPECT_EQ(applicationStartFolder(QString(), programs), programs);

    // With an application asked for, the chosen program comes back after OK only.
    Boxes::FileDialogAnswer chosen;
    chosen.cancelled = false;
    chosen.fileName = QStringLiteral("C:\\Programs\\editor");
    for (const bool ok : {true, false}) {
        TestEnv::boxes().answerFile(chosen, QStringLiteral("Выбор Приложения для открытия документа"));
        const QVariantMap a = askWith({{"name", "Заметки"}, {"withApplication", 1}}, [ok](frmInputbox2 &w) {
            EXPECT_FALSE(w.cmdProp->isHidden());
            // A button with a picture.
            EXPECT_FALSE(w.cmdProp->icon().isNull());
            w.cmdProp->click();
            ok ? w.cmdOK->click() : w.cmdCancel->click();
        });
        EXPECT_EQ(a.value("application").toString(), ok ? chosen.fileName : QString()) << ok;
        EXPECT_EQ(a.contains("application"), ok);
    }
}

} // namespace
