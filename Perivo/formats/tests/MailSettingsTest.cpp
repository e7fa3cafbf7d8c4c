// The mail settings file: defaults, reading rules, writes, and the folder names.

#include "Perivo/formats/MailSettings.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Core/Boxes.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

// Checks MailSettings against a real ini file in a settings folder that is set up afresh for each
// fixture test. Tests write raw ini text through ini(), or save through MailSettings, and then
// read the values back with its getters. The save tests also cover a missing folder and a full
// disk, where the result, the file's bytes and the message box all count. The folder name test at
// the end needs no file and so runs without the fixture.
class MailSettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both resets come before settingsFolder() is asked, so m_dir does not depend on what an
        // earlier test set.
        WinPath::reset();
        PerivoHtml::setSettingsFolder({});
        m_dir = WinPath::toNative(PerivoHtml::settingsFolder());
        QDir().mkpath(m_dir);
    }
    void ini(const QByteArray &text, const char *name = "cEMail.ini")
    {
        // m_dir is a full native path, while writeFile is given one relative to the test home,
        // hence the conversion.
        TestEnv::writeFile(QDir(TestEnv::home()).relativeFilePath(m_dir + u'/' + QLatin1String(name)), text);
    }
    QString m_dir;
};

TEST_F(MailSettingsFile, DefaultsWithoutAFile)
{
    EXPECT_EQ(MailSettings::GetDefaultDocType(), 0);
    EXPECT_TRUE(MailSettings::ReadReplyFormat());
    // Filled beforehand, so the empty results prove that the call overwrites both arguments even
    // with no file to read.
    QString path = "x", keys = "y";
    MailSettings::ReadAntivirusSettings(path, keys);
    EXPECT_EQ(path, "");
    EXPECT_EQ(keys, "");
    bool eml = false, sender = false;
    MailSettings::ReadLetterViewSettings(eml, sender);
    EXPECT_TRUE(eml);
    EXPECT_TRUE(sender);
    EXPECT_EQ(MailSettings::ReadMsgListCount(), 10);
}

TEST_F(MailSettingsFile, ReadingRules)
{
    // A missing key, an empty one and a non-numeric one differ: MsgCount= gives the default 10 but
    // MsgCount=abc gives 0, and an absent ShowSender is true while an empty ShowEML is false. For
    // ShowEML, 1.4 counts as true and 2 as false.
    struct Row {
        QByteArray text;
        int docType;
        bool reply;
        bool eml, sender;
        int count;
    } rows[] = {
        {"[Send]\r\nFormat=0\r\nReplyFormat=0\r\n[Letter]\r\nShowEML=2\r\nShowSender=1\r\nMsgCount=25\r\n", 0, false, false, true, 25},
        {"[Send]\r\nFormat=html\r\nReplyFormat=yes\r\n[Letter]\r\nShowEML=1.4\r\nMsgCount=abc\r\n", 1, true, true, true, 0},
        {"[Send]\r\nFormat=\r\n[Letter]\r\nShowEML=\r\nMsgCount=\r\n", 1, true, false, true, 10},
    };
    for (const Row &r : rows) {
        ini(r.text);
        EXPECT_EQ(MailSettings::GetDefaultDocType(), r.docType) << r.text.constData();
        EXPECT_EQ(MailSettings::ReadReplyFormat(), r.reply) << r.text.constData();
        bool eml = false, sender = false;
        MailSettings::ReadLetterViewSettings(eml, sender);
        EXPECT_EQ(eml, r.eml) << r.text.constData();
        EXPECT_EQ(sender, r.sender) << r.text.constData();
        EXPECT_EQ(MailSettings::ReadMsgListCount(), r.count) << r.text.constData();
    }
    // A long value is cut, not refused: of 1200 characters the first 999 come back.
    ini("[AVP]\r\nPath=" + QByteArray(1200, 'p') + "\r\n");
    QString path, keys;
    MailSettings::ReadAntivirusSettings(path, keys);
    EXPECT_EQ(path.size(), 999);
}

TEST_F(MailSettingsFile, WritesAndTheNameInAnyCase)
{
    // The file's name differs from the default in the case of one letter, and must still be found.
    ini("[Letter]\r\nMsgCount=7\r\n", "cEmail.ini");
    EXPECT_EQ(MailSettings::ReadMsgListCount(), 7);
    MailSettings::SaveGeneralSettings(QStringLiteral("C:\\AV\\scan.exe"), QStringLiteral("/s"), true, false);
    MailSettings::SaveLetterViewSettings(2, false, true);
    MailSettings::SaveMsgListCount(30);
    EXPECT_EQ(MailSettings::GetDefaultDocType(), 1);
    EXPECT_FALSE(MailSettings::ReadReplyFormat());
    bool eml = true, sender = false;
    MailSettings::ReadLetterViewSettings(eml, sender);
    EXPECT_FALSE(eml);
    EXPECT_TRUE(sender);
    EXPECT_EQ(MailSettings::ReadMsgListCount(), 30);
    QString path, keys;
    MailSettings::ReadAntivirusSettings(path, keys);
    EXPECT_EQ(path, QStringLiteral("C:\\AV\\scan.exe"));
    // One ini file means the saves went into the existing cEmail.ini and made no second file
    // beside it.
    EXPECT_EQ(QDir(m_dir).entryList({"*.ini"}, QDir::Files, QDir::Name).size(), 1);
}

// A save that cannot write cEMail.ini (its folder gone, a full disk) answers false, keeps the old
// file, and the user is told which file was not written.
TEST_F(MailSettingsFile, ASaveThatCannotWriteAnswersFalseAndTheUserIsTold)
{
    // Kept as callables so that the same three saves run under both failures, the missing folder
    // and the full disk.
    const std::function<bool()> saves[] = {
        [] { return MailSettings::SaveGeneralSettings(QStringLiteral("C:\\AV\\scan.exe"), {}, true, true); },
        [] { return MailSettings::SaveLetterViewSettings(2, false, true); },
        [] { return MailSettings::SaveMsgListCount(30); },
    };
    QDir(m_dir).removeRecursively();
    for (const auto &save : saves)
        EXPECT_FALSE(save());
    // A failed save must not bring the folder back.
    EXPECT_FALSE(QFileInfo::exists(m_dir));

    SmallDisk disk(m_dir, 64, 16);
    if (!disk.available())
        GTEST_SKIP() << "no tmpfs";
    // Written before the disk is filled, since afterwards there would be no room for the old
    // contents.
    ini("[Letter]\r\nMsgCount=7\r\n");
    const QByteArray old = TestEnv::readFile(m_dir + QStringLiteral("/cEMail.ini"));
    // Space and inodes both run out, so neither more data nor a new file can be written.
    ASSERT_TRUE(disk.fill() && disk.fillInodes());
    for (const auto &save : saves)
        EXPECT_FALSE(save());
    EXPECT_EQ(TestEnv::readFile(m_dir + QStringLiteral("/cEMail.ini")), old);

    // The answer is queued before the call that shows the box; the text must carry the full ini
    // path.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не удалось записать настройки в файл ") + MailSettings::iniPath());
    EXPECT_FALSE(MailSettings::toldWhenNotSaved(false));
    EXPECT_TRUE(MailSettings::toldWhenNotSaved(true));
    // No answer left and one box shown: false raised the message, and true passed through
    // silently.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);
}

TEST(MailFolders, NamesAndNumbers)
{
    EXPECT_EQ(MailSettings::MailFolderIndex("Recycle"), 4);
    EXPECT_EQ(MailSettings::MailFolderIndex("Rough copies"), 3);
    EXPECT_EQ(MailSettings::MailFolderIndex("inbox"), 0);
    EXPECT_EQ(MailSettings::MailFolderName(2), "Sent");
    // A number without a folder gives empty text, not an error.
    EXPECT_EQ(MailSettings::MailFolderName(5), "");
}
