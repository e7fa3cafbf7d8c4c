// Letters imported from files into a real Email.mdb, with the folder chooser answered by script.

#include "Email/core/LetterImport.h"
#include "Perivo/tests/MailDbFixture.h"

// MailDb supplies the open library p and the exec and rows helpers. This fixture adds the letter
// file to import and a look at what the folder chooser was opened with.
class LetterImport_ : public MailDb {
protected:
    // Each call writes the same letter.eml, so a second call in one test replaces the first
    // letter. The path goes back in Windows form, which ImportLetter is given.
    QString file(const QByteArray &text)
    {
        const QString path = TestEnv::home() + QStringLiteral("/letter.eml");
        TestEnv::writeFile(path, text);
        return WinPath::fromNative(path);
    }
    // Reads the Option argument from the first frmSelectMailFolder entry in shown(), so after two
    // choosers it still tells of the first. -1 means that no chooser was opened.
    int presetOption() const
    {
        for (const auto &s : TestEnv::boxes().shown())
            if (s.prompt == u"frmSelectMailFolder")
                return s.arguments.value(QStringLiteral("Option")).toInt();
        return -1;
    }
};

TEST_F(LetterImport_, FindAccountByEmailTriesAccountsFromLastRow)
{
    mailHeader h;
    h.from = QStringLiteral("A <a@h.org>");
    h.to = QStringLiteral("B <b@h.org>");
    EXPECT_EQ(LetterImport::FindAccountByEmail(p, h), 1) << "no accounts";
    exec({R"(INSERT INTO Accounts (boxName, [User], [@after]) VALUES ("b", "b", "h.org"))",
          R"(INSERT INTO Accounts (boxName, [User], [@after]) VALUES ("a", "a", "h.org"))"});
    EXPECT_EQ(LetterImport::FindAccountByEmail(p, h), 3) << "A's row comes last";
    h.to = QStringLiteral("c@h.org, b@h.org");
    EXPECT_EQ(LetterImport::FindAccountByEmail(p, h), 3);
    h.from = QStringLiteral("x@y.org");
    EXPECT_EQ(LetterImport::FindAccountByEmail(p, h), 0);
}

TEST_F(LetterImport_, ImportsIntoTheChosenPackWithUniformLineEndsAndFileSize)
{
    exec({R"(INSERT INTO Accounts (boxName, [User], [@after]) VALUES ("me", "me", "h.org"))",
          R"(INSERT INTO Packs (N, Name) VALUES (7, "Счета"))"});
    const QByteArray text = "From: me@h.org\nTo: other@x.org\nSubject: saved\n\nline 1\nline 2\r\nline 3\n";
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectMailFolder"),
                                  {{"dlgCancel", false}, {"MailFolder", "Sent"}, {"txtPathPack", "Проекты\\A"},
                                   {"PackTag", "7"}});
    // The file mixes \n and \r\n. The stored body has \r\n throughout, 24 bytes for its three
    // lines, while Size stays the 69 bytes of the file with its headers.
    const qint32 key = LetterImport::ImportLetter(p, file(text));
    ASSERT_GT(key, 0);
    EXPECT_EQ(presetOption(), 3) << "sent from an account";
    EXPECT_EQ(rows("SELECT [To], MailFolder, [Size], DateReceived, Message FROM Letters",
                   {"To", "MailFolder", "Size", "DateReceived", "Message"}),
              QStringLiteral("other@x.org|Sent|%1|~|line 1\r\nline 2\r\nline 3\r\n").arg(text.size()));
    EXPECT_EQ(rows("SELECT Msg_N, Pack_N FROM PackItems", {"Msg_N", "Pack_N"}), QStringLiteral("%1|7").arg(key));
    EXPECT_EQ(rows("SELECT Project FROM Projects", {"Project"}), QString()) << "a pack takes the place of a project";
}

TEST_F(LetterImport_, CancelledChooserStoresNothingAndEmptyFileGoesToQuestionMark)
{
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectMailFolder"), {{"dlgCancel", true}});
    EXPECT_EQ(LetterImport::ImportLetter(p, file("To: a@b.org\n\nx\n")), 0);
    EXPECT_EQ(rows("SELECT key FROM Letters", {"key"}), QString());

    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectMailFolder"),
                                  {{"dlgCancel", false}, {"MailFolder", "Inbox"}, {"txtPathPack", ""}, {"PackTag", "0"}});
    // An empty file still becomes a letter: a positive key, "?" for To and size 0. Only the
    // cancelled chooser gives 0 and leaves no row.
    ASSERT_GT(LetterImport::ImportLetter(p, file("")), 0);
    EXPECT_EQ(presetOption(), 1);
    EXPECT_EQ(rows("SELECT [To], MailFolder, [Size] FROM Letters", {"To", "MailFolder", "Size"}),
              QStringLiteral("?|Inbox|0"));
    EXPECT_EQ(rows("SELECT Project FROM Projects", {"Project"}), QString());
}

TEST_F(LetterImport_, ToLongerThanItsColumnIsAnnouncedThenCut)
{
    const QString to = QStringLiteral("me@h.org, ") + QString(300, u'x') + QStringLiteral("@y.org");
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Размер поля \"To\" слишком велик и будет усечён до 255 символов"));
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectMailFolder"),
                                  {{"dlgCancel", false}, {"MailFolder", "Inbox"}, {"PackTag", "0"}});
    ASSERT_GT(LetterImport::ImportLetter(p, file("To: " + to.toLatin1() + "\nSubject: s\n\nx\n")), 0);
    EXPECT_EQ(rows("SELECT [To] FROM Letters", {"To"}), to.left(255));
    // No answer left over means that the warning was really shown; the cut alone would not prove
    // it.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}
