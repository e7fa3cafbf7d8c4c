// The program under a virtual X server: a stored letter with two parts, double-clicked in the
// inbox, opens in the letter viewer, whose "Files" tab lists both parts (read from the viewer's
// probe file).

#include "Email/tests/EmailProgramFixture.h"


namespace {

class EmailAttachProgramTest : public EmailProgram {};

TEST_F(EmailAttachProgramTest, TheViewersFilesTabListsTheStoredParts)
{
    mailHeader h;
    h.from = QStringLiteral("a@example.ru");
    h.to = QStringLiteral("me@example.ru");
    h.subject = QStringLiteral("С вложениями");
    h.Message = QStringLiteral("текст");
    h.Content_Type = QStringLiteral("multipart");
    h.Content_subtype = QStringLiteral("mixed");
    for (const char *name : {"отчёт.pdf", "data.zip"}) {
        AttachFile a;
        a.fname = QString::fromUtf8(name);
        a.ftype = QStringLiteral("application");
        a.fsubtype = QStringLiteral("octet-stream");
        a.ContentDisposition = QStringLiteral("attachment");
        a.fData = "part";
        h.attFiles << a;
    }
    p.StoreLetter(h, QStringLiteral("Inbox"), 100);

    ASSERT_TRUE(start());
    ASSERT_TRUE(shown(QStringLiteral("Почта"), 15000));
    // The inbox node of the tree, then a double click on the list's top row. A busy machine may
    // still be refilling the list when the first double click comes: it is given again until the
    // viewer shows.
    ASSERT_TRUE(click(probePoint(readyLines(), QStringLiteral("Inbox")), 1));
    bool viewer = false;
    // The viewer's first opening loads the HTML engine, which under the sanitizers on a loaded
    // machine takes many seconds.
    for (int attempt = 0; attempt < 4 && !viewer; ++attempt) {
        ASSERT_TRUE(click(probePoint(readyLines(), QStringLiteral("Letter")), 2));
        viewer = shown(QStringLiteral("Просмотр письма"), attempt == 0 ? 30000 : 10000);
    }
    ASSERT_TRUE(viewer);
    const QStringList probe = waitForProbe(QStringLiteral("frmLetter2"), QStringLiteral("Part"), 15000);
    EXPECT_FALSE(probe.isEmpty());
    EXPECT_TRUE(probe.contains(QStringLiteral("FilesTab Files shown"))) << probe.join(u'|').toStdString();
    EXPECT_TRUE(probe.contains(QStringLiteral("Part отчёт.pdf"))) << probe.join(u'|').toStdString();
    EXPECT_TRUE(probe.contains(QStringLiteral("Part data.zip"))) << probe.join(u'|').toStdString();

    EXPECT_TRUE(endBySigterm());
}

} // namespace
