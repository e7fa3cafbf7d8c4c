/*
 * Checks version numbers and version strings, both looked up by file path and picked from tables
 * built by hand. The path lookups compare Quenta.dll with the build's own version, then try a
 * missing file and one without version data, which must leave the caller's four numbers alone. The
 * last test forms a key from language and code page pairs and reads the strings stored under that
 * key.
 */
#include "Quenta/VersionInfo.h"

#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

QString programFolder()
{
    return WinPath::fromNative(QCoreApplication::applicationDirPath());
}

TEST(VersionInfo, NumbersOfOwnAndOtherFiles)
{
    int major = 0, minor = 0, patch = 0, tweak = 0;
    Files::buildVersion(major, minor, patch, tweak);
    qint32 a = 0, b = 0, c = 0, d = 0;
    VersionInfo::GetFileVersion(programFolder() + QStringLiteral("\\Quenta.dll"), a, b, c, d);
    EXPECT_EQ(a, major);
    EXPECT_EQ(b, minor);
    EXPECT_EQ(c, patch);
    EXPECT_EQ(d, tweak);

    // A missing file: no message, numbers unchanged.
    a = b = c = d = 7;
    VersionInfo::GetFileVersion(QStringLiteral("C:\\no\\such\\file.exe"), a, b, c, d);
    // Still 4 × 7, so the numbers were not reset to zero.
    EXPECT_EQ(a + b + c + d, 28);

    // Another file: the message with its path, numbers unchanged.
    TestEnv::writeFile(QStringLiteral("other.exe"), "MZ");
    const QString other = WinPath::fromNative(TestEnv::home() + QStringLiteral("/other.exe"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Информация о версии файла  \n") + other
                                                + QStringLiteral("\nОтсутствует"));
    VersionInfo::GetFileVersion(other, a, b, c, d);
    EXPECT_EQ(a + b + c + d, 28);
    // Zero left means that the message did appear and used up the queued answer.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(VersionInfo::GetFileDescription(other), QString());
    EXPECT_EQ(VersionInfo::GetFileComments(other), QString());
}

TEST(VersionInfo, OwnStrings)
{
    EXPECT_EQ(VersionInfo::GetFileDescription(programFolder() + QStringLiteral("\\Quenta.dll")),
              QStringLiteral("Общая библиотека"));
    EXPECT_EQ(VersionInfo::GetFileDescription(QStringLiteral("C:\\no\\file.dll")), QString());
}

TEST(VersionInfo, TranslationChoiceAndStoredValues)
{
    using T = Files::VersionTranslation;
    // The key is language and code page in hex: 1049 is 0419 and 1251 is 04E3. Russian wins in
    // either order, then English (1033); otherwise the sole entry is taken.
    EXPECT_EQ(VersionInfo::TranslationKey({T{1033, 1252}, T{1049, 1251}}), QStringLiteral("041904E3"));
    EXPECT_EQ(VersionInfo::TranslationKey({T{1049, 1251}, T{1033, 1252}}), QStringLiteral("041904E3"));
    EXPECT_EQ(VersionInfo::TranslationKey({T{1031, 1252}, T{1033, 1200}}), QStringLiteral("040904B0"));
    EXPECT_EQ(VersionInfo::TranslationKey({T{1031, 1252}}), QStringLiteral("040704E4"));
    EXPECT_EQ(VersionInfo::TranslationKey({}), QString());

    Files::VersionInfo info;
    info.translations = {T{1033, 1252}, T{1049, 1251}};
    info.strings = {{QStringLiteral("040904E4"), QStringLiteral("FileDescription"), QByteArray("English")},
                    {QStringLiteral("041904E3"), QStringLiteral("FileDescription"), QByteArray("\xCE\xEF\xE8\xF1\0x", 6)},
                    {QStringLiteral("041904E3"), QStringLiteral("Comments"), QByteArray("\xD2\xE5\xEA\xF1\xF2\0", 6)}};
    // The name matches regardless of case. With false the value ends at its first null, dropping
    // the "x"; with true the null stays, as the next check shows.
    EXPECT_EQ(VersionInfo::StringValue(info, QStringLiteral("fileDescription"), false), QStringLiteral("Опис"));
    EXPECT_EQ(VersionInfo::StringValue(info, QStringLiteral("Comments"), true), QStringLiteral("Текст") + QChar(0));
    EXPECT_EQ(VersionInfo::StringValue(info, QStringLiteral("ProductName"), true), QString());
    // Without a translation there is no key, so the strings still present are not found.
    info.translations.clear();
    EXPECT_EQ(VersionInfo::StringValue(info, QStringLiteral("Comments"), true), QString());
}

} // namespace
