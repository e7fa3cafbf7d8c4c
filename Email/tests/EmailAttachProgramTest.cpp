// The program under a virtual X server: a stored letter with two parts, double-clicked in the
// inbox, opens in the letter viewer, whose "Files" tab lists both parts (read from the viewer's
// probe file).

#include "Email/tests/EmailProgramFixture.h"

#include <QThread>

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
    // The inbox node of the tree, then a double click on the list's top row.
    for (const auto &[name, clicks] : {std::pair{"Inbox", 1}, std::pair{"Letter", 2}}) {
        ASSERT_TRUE(click(probePoint(readyLines(), QLatin1String(name)), clicks)) << name;
        QThread::msleep(400);
    }
    ASSERT_TRUE(shown(QStringLiteral("Просмотр письма"), 20000));
    const QStringList probe = waitForProbe(QStringLiteral("frmLetter2"), QStringLiteral("Part"), 15000);
    EXPECT_FALSE(probe.isEmpty());
    EXPECT_TRUE(probe.contains(QStringLiteral("FilesTab Files shown"))) << probe.join(u'|').toStdString();
    EXPECT_TRUE(probe.contains(QStringLiteral("Part отчёт.pdf"))) << probe.join(u'|').toStdString();
    EXPECT_TRUE(probe.contains(QStringLiteral("Part data.zip"))) << probe.join(u'|').toStdString();

    EXPECT_TRUE(endBySigterm());
}

} // namespace
