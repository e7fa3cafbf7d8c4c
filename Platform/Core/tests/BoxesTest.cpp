/*
 * Drives the message, input, error and file boxes through a scripted box layer instead of a user.
 * A test queues its answers first, then makes the call that uses them, and afterwards reads the
 * record of what was shown. The file dialog test also sets up folders, since the result depends on
 * which of them exist.
 */
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(Boxes, ScriptAnswersInOrderAndRecordsWhatWasShown)
{
    // Queue both answers before the first box opens; "Удалить" is the beginning of the text that
    // box shows.
    TestEnv::boxes().answerMsg(Boxes::vbYes, "Удалить").answerInput("Новая папка");
    EXPECT_EQ(Boxes::MsgBox("Удалить файл?", Boxes::vbYesNo | Boxes::vbQuestion), Boxes::vbYes);
    EXPECT_EQ(Boxes::InputBox("Имя"), "Новая папка");
    ASSERT_EQ(TestEnv::boxes().shown().size(), 2u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].style, Boxes::vbYesNo | Boxes::vbQuestion);
}

TEST(Boxes, UnexpectedBoxIsRecorded)
{
    // A separate instance keeps this unscripted box out of the record of the shared one.
    Boxes::ScriptedBoxes own;
    EXPECT_EQ(own.msgBox("Вопрос", Boxes::vbYesNo, {}), Boxes::vbNo);
    EXPECT_EQ(own.unexpected(), QStringList{"Вопрос"});
}

TEST(Boxes, ErrorBoxForms)
{
    EXPECT_EQ(Boxes::msgErrorText(53, "Perivo.RereadPacksData", "File not found"),
              "Ошибка № 53 в пп Perivo.RereadPacksData\r\nFile not found");
    EXPECT_EQ(Boxes::moduleErrorText("Form1.Form_Load", 76, "Path not found"),
              "Ошибка в модуле Form1.Form_Load \n76  Path not found");
    // The shared layer needs an answer here because msgError opens a real box, not just a text.
    TestEnv::boxes().answerMsg(Boxes::vbOK, "Ошибка № 5");
    Boxes::msgError(5, "x", "y");
    EXPECT_EQ(TestEnv::boxes().shown().back().style, Boxes::vbCritical);
    EXPECT_EQ(TestEnv::boxes().shown().back().title, "Perivo");
}

// A file dialog opens where it is asked to, else beside the file it offers, else in the home:
// never in the program's working folder.
TEST(Boxes, AFileDialogStartsInItsFolderBesideItsFileOrInTheHome)
{
    const QString home = WinPath::fromNative(QDir::homePath());
    const QString docs = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Документы")));
    // The working folder differs from both home and docs, so a dialog that fell back to it would
    // fail every case.
    QDir::setCurrent(TestEnv::makeDir(QStringLiteral("work")));
    struct Case {
        const char *what;
        Boxes::FileDialogRequest::Kind kind;
        QString initDir, fileName, started;
    } cases[] = {
        {"no folder", Boxes::FileDialogRequest::Save, {}, QStringLiteral("page.htm"), home},
        {"a missing folder", Boxes::FileDialogRequest::Open, docs + QStringLiteral("\\нет"), {}, home},
        {"its own folder", Boxes::FileDialogRequest::Open, docs, {}, docs},
        {"beside its file", Boxes::FileDialogRequest::Save, {}, docs + QStringLiteral("\\card.vcf"), docs},
        {"a folder chooser", Boxes::FileDialogRequest::Folder, {}, {}, home},
    };
    for (const Case &c : cases) {
        Boxes::FileDialogRequest r;
        r.kind = c.kind;
        r.title = QString::fromLatin1(c.what);
        r.initDir = c.initDir;
        r.fileName = c.fileName;
        // An empty answer cancels the dialog, yet the starting folder is still recorded and can be
        // checked.
        TestEnv::boxes().answerFile({}, r.title);
        EXPECT_TRUE(Boxes::FileDialog(r).cancelled) << c.what;
        EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value(QStringLiteral("initDir")).toString(), c.started) << c.what;
    }
}
