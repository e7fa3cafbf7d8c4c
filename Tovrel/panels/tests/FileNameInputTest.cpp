// The file-name question of renames and copies: the name offered from the object when none is
// given, what the window is asked, and what the caller gets back.

#include "Platform/Core/WinPath.h"
#include "Tovrel/panels/FileNameInput.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Each table row queues an answer for the window, calls InputFileNameAndExt and compares what was
// offered with what came back. The function reads the starting name and extension from the same
// two variables that it later fills.
TEST(FileNameInput, TheNameOfferedComesFromTheObjectAndTheAnswerFromTheWindow)
{
    // The name has two dots, so the offer shows where it is split: at the last one, giving
    // "отчёт.2024" and "txt".
    const QString file = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("Дом/отчёт.2024.txt"), "x"));
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Дом/Чертежи")));
    // This path is not created on disk. With a name given the window still opens; with none there
    // is nothing to offer and the call returns false.
    const QString missing = WinPath::fromNative(TestEnv::home()) + QStringLiteral("\\нет");
    struct Case {
        const char *what;
        QString path, name, ext;
        bool shown;  // a window opens
        QString offeredName, offeredExt;
        bool ok;     // the answer
    } const cases[] = {
        {"a file without a name given", file, "", "", true, "отчёт.2024", "txt", true},
        {"a folder keeps the extension passed", folder, "", "dat", true, "Чертежи", "dat", true},
        {"a name given is offered as it is", missing, "Своё", "x", true, "Своё", "x", true},
        {"cancelled", file, "", "", true, "отчёт.2024", "txt", false},
        {"nothing to offer: no window", missing, "", "keep", false, "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The boxes are shared by all rows of the table, so without this the count and front()
        // below could speak of an earlier row's window.
        TestEnv::boxes().clear();
        if (c.shown)
            TestEnv::boxes().answerDialog(FileNameInput::kWindow,
                                          c.ok ? QVariantMap{{"OKFlag", true}, {"FileName", ""}, {"FileExtension", "new"}}
                                               : QVariantMap{{"OKFlag", false}, {"FileName", ""}, {"FileExtension", ""}});
        // The call may change both variables, so copies go in and the table keeps the starting
        // values for the comparison at the end.
        QString name = c.name, ext = c.ext;
        const bool ok = FileNameInput::InputFileNameAndExt(QStringLiteral("Введите новое имя"), QStringLiteral("Переименование"),
                                                           c.path, name, ext, QString());
        EXPECT_EQ(ok, c.ok);
        // This has to stop the test on failure, because front() on an empty list is undefined.
        ASSERT_EQ(TestEnv::boxes().shown().size(), size_t(c.shown ? 1 : 0));
        if (c.shown) {
            const QVariantMap &a = TestEnv::boxes().shown().front().arguments;
            EXPECT_EQ(a.value("Mode").toInt(), 1);
            EXPECT_EQ(a.value("Prompt").toString(), QStringLiteral("Введите новое имя"));
            EXPECT_EQ(a.value("Caption").toString(), QStringLiteral("Переименование"));
            EXPECT_EQ(a.value("FileName").toString(), c.offeredName);
            EXPECT_EQ(a.value("FileExtension").toString(), c.offeredExt);
        }
        // OK gives what was typed (an empty name too); otherwise the caller's values stay.
        EXPECT_EQ(name, c.ok ? QString() : c.name);
        // In the row without a window the extension "keep" has to survive the call unchanged.
        EXPECT_EQ(ext, c.ok ? QStringLiteral("new") : c.ext);
    }
}

// The extension is shown for a plain file with no picture key. A folder gets the key "CloseFold",
// and a key passed by the caller hides the extension even for a file.
TEST(FileNameInput, APictureOrAFolderTakesThePlaceOfTheExtension)
{
    const QString file = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("a.txt"), "x"));
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("b")));
    EXPECT_TRUE(FileNameInput::viewOf(file, QString()).extensionShown);
    EXPECT_EQ(FileNameInput::viewOf(file, QString()).pictureKey, QString());
    EXPECT_FALSE(FileNameInput::viewOf(folder, QString()).extensionShown);
    EXPECT_EQ(FileNameInput::viewOf(folder, QString()).pictureKey, QStringLiteral("CloseFold"));
    EXPECT_FALSE(FileNameInput::viewOf(file, QStringLiteral("Work")).extensionShown);
    // The caller's key is taken with an empty path too, so it does not depend on an object on
    // disk.
    EXPECT_EQ(FileNameInput::viewOf(QString(), QStringLiteral("Work")).pictureKey, QStringLiteral("Work"));
    EXPECT_EQ(FileNameInput::viewOf(folder, QString()).nameWidthTwips, 6555);
}

} // namespace
