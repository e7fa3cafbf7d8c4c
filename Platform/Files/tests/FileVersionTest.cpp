/*
 * Checks which files get version information: the program's own executables and libraries do,
 * documents and unknown names don't. The numbers are compared with those of the build, as the test
 * files hold no more than a letter or two.
 */
#include "Platform/Files/FileVersion.h"

#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

using namespace Files;

TEST(FileVersion, AnswersForOwnProgramsOnly)
{
    const QString tovrel = TestEnv::writeFile("bin/Tovrel.exe", "MZ");
    const QString doc = TestEnv::writeFile("bin/notes.txt", "x");
    const QString email = TestEnv::writeFile("bin/Email", "x");  // not executable: a document
    int major, minor, patch, tweak;
    buildVersion(major, minor, patch, tweak);

    const auto v = GetFileVersionInfo(WinPath::fromNative(tovrel));
    ASSERT_TRUE(v);
    EXPECT_GT(GetFileVersionInfoSize(WinPath::fromNative(tovrel)), 0);
    // Each half packs two 16-bit numbers: 3.7 would give 0x00030007 in fileVersionMS.
    EXPECT_EQ(v->fileVersionMS >> 16, quint32(major));
    EXPECT_EQ(v->fileVersionMS & 0xFFFF, quint32(minor));
    EXPECT_EQ(v->fileVersionLS >> 16, quint32(patch));
    ASSERT_EQ(v->translations.size(), 1);
    EXPECT_EQ(translationKey(v->translations.first()), "041904E3");
    const auto desc = VerQueryString(*v, "\\StringFileInfo\\041904E3\\fileDescription");
    ASSERT_TRUE(desc);
    EXPECT_FALSE(desc->isEmpty());
    EXPECT_FALSE(VerQueryString(*v, "\\StringFileInfo\\04090409\\FileDescription"));

    EXPECT_EQ(GetFileVersionInfoSize(WinPath::fromNative(doc)), 0);
    EXPECT_FALSE(GetFileVersionInfo(WinPath::fromNative(doc)));
    EXPECT_EQ(GetFileVersionInfoSize(WinPath::fromNative(email)), 0);
    EXPECT_EQ(GetFileVersionInfoSize(WinPath::fromNative(TestEnv::home() + "/bin/Sorvik.exe")), 0);  // missing
    // The execute permission alone turns the same file from a document into a program.
    QFile::setPermissions(email, QFile::permissions(email) | QFile::ExeOwner);
    EXPECT_GT(GetFileVersionInfoSize(WinPath::fromNative(email)), 0);
}

TEST(FileVersion, LibrariesAnswerInTheProgramFolder)
{
    const QString appDir = WinPath::fromNative(QCoreApplication::applicationDirPath());
    EXPECT_TRUE(GetFileVersionInfo(appDir + "\\perivo.dll"));
    EXPECT_TRUE(GetFileVersionInfo(appDir + "\\QUENTA.DLL"));
    EXPECT_FALSE(GetFileVersionInfo(appDir + "\\other.dll"));
    // The folder counts as well as the name: what the program folder accepts gets nothing under
    // the test's home.
    EXPECT_FALSE(GetFileVersionInfo(WinPath::fromNative(TestEnv::home()) + "\\perivo.dll"));
}

TEST(FileVersion, TranslationKeys)
{
    // Language and code page become four upper-case hexadecimal digits each: 1049 is 0x0419 and
    // 1251 is 0x04E3.
    EXPECT_EQ(translationKey({1049, 1251}), "041904E3");
    EXPECT_EQ(translationKey({1033, 1200}), "040904B0");
    EXPECT_EQ(translationKey({1031, 1252}), "040704E4");
}
