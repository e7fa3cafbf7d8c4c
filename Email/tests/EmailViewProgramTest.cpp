// The program under a virtual X server with a home holding an Email.mdb of letters the library
// stored: the inbox is picked in the folder tree, a letter is opened from the list, its part is
// saved through the part list's "Сохранить" and the save dialog, and the saved bytes are the
// part's; an HTML letter shows its inline picture.

#include "Email/tests/EmailProgramFixture.h"
#include "Perivo/formats/DateTime.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QThread>

namespace {

using ProgramRun::waitFor;

class EmailViewProgramTest : public EmailProgram {
protected:
    // A click at a point of the main window's probe, given time to take effect.
    void clickAt(const QString &name, const QString &button = QStringLiteral("1"))
    {
        ASSERT_TRUE(click(probePoint(readyLines(), name), 1, button)) << name.toStdString();
        QThread::msleep(400);
    }
};

TEST_F(EmailViewProgramTest, OpensALetterFromTheTreeAndTheListAndSavesItsPart)
{
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
        bytes += char(i % 256);
    bytes += "\r\nend\x00\xFF";
    mailHeader older;
    older.from = QStringLiteral("a@example.ru");
    older.to = QStringLiteral("me@example.ru");
    older.subject = QStringLiteral("старое");
    older.Message = QStringLiteral("без вложений");
    older.strDate = DateTime::CovertDateTime(QStringLiteral("Mon, 1 Jan 2024 09:00:00 +0000"));
    p.StoreLetter(older, QStringLiteral("Inbox"), 100);
    mailHeader h = older;
    h.subject = QStringLiteral("Отчёт с вложением");
    h.Message = QStringLiteral("Текст письма");
    h.strDate = DateTime::CovertDateTime(QStringLiteral("Thu, 1 Feb 2024 09:00:00 +0000"));
    AttachFile a;
    a.ftype = QStringLiteral("application");
    a.fsubtype = QStringLiteral("octet-stream");
    a.fname = QStringLiteral("данные.bin");
    a.ContentDisposition = QStringLiteral("attachment");
    a.fData = bytes;
    h.attFiles = {a};
    p.StoreLetter(h, QStringLiteral("Inbox"), 100);
    exec({QStringLiteral("UPDATE Files SET AVPchecked=1")});
    mailHeader sent = older;
    sent.subject = QStringLiteral("отправленное");
    p.StoreLetter(sent, QStringLiteral("Sent"), 100);

    ASSERT_TRUE(start());
    ASSERT_TRUE(shown(QStringLiteral("Почта"), 15000));

    clickAt(QStringLiteral("Inbox"));   // the folder in the tree
    clickAt(QStringLiteral("Letter"));  // the newest letter of the list
    clickAt(QStringLiteral("Files"));   // the part list
    clickAt(QStringLiteral("Parts"));   // its first part
    clickAt(QStringLiteral("Parts"), QStringLiteral("3"));
    if (HasFatalFailure())
        return;
    keys({QStringLiteral("Down"), QStringLiteral("Return")});  // "Сохранить"
    ASSERT_TRUE(shown(QStringLiteral("Сохранение прикреплённого файла"), 15000));
    const QString target = TestEnv::home() + QStringLiteral("/saved-part.bin");
    QThread::msleep(500);
    keys({QStringLiteral("ctrl+a")});
    type(target);
    keys({QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return QFileInfo(target).size() == bytes.size(); }, 15000));
    EXPECT_EQ(TestEnv::readFile(target), bytes);

    EXPECT_TRUE(endBySigterm());
}

TEST_F(EmailViewProgramTest, ADoubleClickedLetterOpensInTheViewerWhoseArrowsStepThroughTheFolder)
{
    for (const char *day : {"1", "2", "3"}) {
        mailHeader h;
        h.from = QStringLiteral("Пётр Иванов <petr%1@example.ru>").arg(QLatin1String(day));
        h.to = QStringLiteral("me@example.ru");
        h.subject = QStringLiteral("письмо %1").arg(QLatin1String(day));
        h.Message = QStringLiteral("рТЙЧЕФ");  // "Привет" in KOI8-R, stored undecoded
        h.strDate = DateTime::CovertDateTime(QStringLiteral("Mon, %1 Jan 2024 09:00:00 +0000").arg(QLatin1String(day)));
        p.StoreLetter(h, QStringLiteral("Inbox"), 100);
    }
    // The sender panel takes the name from the address book.
    addressBookOf(QStringLiteral("Пётр Иванов"), {QStringLiteral("petr1@example.ru"), QStringLiteral("petr2@example.ru"),
                                                  QStringLiteral("petr3@example.ru")});
    ASSERT_TRUE(start());
    ASSERT_TRUE(shown(QStringLiteral("Почта"), 15000));
    clickAt(QStringLiteral("Inbox"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(click(probePoint(readyLines(), QStringLiteral("Letter")), 2));
    ASSERT_TRUE(shown(QStringLiteral("Просмотр письма"), 20000));

    // The viewer's probe: its arrows and what it shows.
    QStringList lines;
    const auto probe = [&](const QString &name) { return probeValue(lines, name); };
    const auto reread = [&] { lines = probeLines(QStringLiteral("frmLetter2")); };
    ASSERT_FALSE(waitForProbe(QStringLiteral("frmLetter2"), QStringLiteral("Next"), 15000).isEmpty());
    QThread::msleep(1000);  // the window placed over its owner writes its points again
    ASSERT_TRUE(waitFor([&] { reread(); return !lines.isEmpty(); }, 5000));
    const QString first = probe(QStringLiteral("Sender"));
    EXPECT_TRUE(first.startsWith(QStringLiteral("Пётр Иванов <petr"))) << first.toStdString();
    EXPECT_EQ(probe(QStringLiteral("Name")), QStringLiteral("Пётр Иванов"));
    const int at = probe(QStringLiteral("Position")).toInt();
    ASSERT_GE(at, 1);
    // Next from any letter but the last, else Previous; then back again.
    const QString there = at < 3 ? QStringLiteral("Next") : QStringLiteral("Previous");
    const QString back = at < 3 ? QStringLiteral("Previous") : QStringLiteral("Next");
    for (const auto &[arrow, position] : {std::pair{there, at < 3 ? at + 1 : at - 1}, std::pair{back, at}}) {
        const QStringList w = probePoint(lines, arrow);
        ASSERT_EQ(w.size(), 2) << arrow.toStdString();
        xdotool({QStringLiteral("mousemove"), w.at(0), w.at(1)});
        QThread::msleep(300);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        QThread::msleep(150);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        const int wanted = position;  // a lambda takes no structured binding in every compiler
        EXPECT_TRUE(waitFor([&] { reread(); return probe(QStringLiteral("Position")).toInt() == wanted; }, 10000))
            << arrow.toStdString() << " " << lines.join(u'|').toStdString();
    }
    EXPECT_EQ(probe(QStringLiteral("Sender")), first);
    // A right click on tab "Текст", then "Кодировка" and "КОИ-8" by keys: the text reads right.
    EXPECT_EQ(probe(QStringLiteral("Text")), QStringLiteral("рТЙЧЕФ"));
    const QStringList tab = probePoint(lines, QStringLiteral("TextTab"));
    ASSERT_EQ(tab.size(), 2) << lines.join(u'|').toStdString();
    ASSERT_TRUE(click(tab, 1, QStringLiteral("3")));
    QThread::msleep(500);
    keys({QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { reread(); return probe(QStringLiteral("Text")) == QStringLiteral("Привет"); }, 10000))
        << lines.join(u'|').toStdString();
    // At most the letter the main window showed is marked; the viewer marks none it steps through.
    EXPECT_LE(count(QStringLiteral("SELECT key FROM Letters WHERE Read=True")), 1);

    EXPECT_TRUE(endBySigterm());
}

} // namespace

// As the machine's user (root on a fresh machine and in CI), without engine flags: a received
// letter of an HTML page with its picture inline shows the picture on the HTML tab.
TEST_F(EmailViewProgramTest, AnHtmlLetterShowsItsInlinePicture)
{
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        GTEST_SKIP() << "no import (ImageMagick) for the screen shot";
    const QColor colour(13, 200, 77);
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    const QByteArray msg = "From: Ivan <ivan@example.ru>\r\nTo: me@example.ru\r\nSubject: =?koi8-r?B?8MnT2M3P?=\r\n"
                           "Date: Thu, 1 Feb 2024 09:00:00 +0000\r\nMIME-Version: 1.0\r\n"
                           "Content-Type: multipart/related; boundary=\"b1\"; type=\"text/html\"\r\n\r\n"
                           "--b1\r\nContent-Type: text/html; charset=koi8-r\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                           "<html><body style=\"margin:0\"><img src=\"cid:pic@x\"><p>\xf0\xd2\xc9\xd7\xc5\xd4</p></body></html>\r\n"
                           "--b1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <pic@x>\r\n"
                           "Content-Disposition: inline\r\n\r\n" + png.toBase64() + "\r\n--b1--\r\n";
    mailHeader h;
    p.GetSubItems(msg, h);
    p.StoreLetter(h, QStringLiteral("Inbox"), int(msg.size()));
    exec({QStringLiteral("UPDATE Files SET AVPchecked=1")});

    ASSERT_TRUE(start());
    ASSERT_TRUE(shown(QStringLiteral("Почта"), 15000));
    clickAt(QStringLiteral("Inbox"));
    clickAt(QStringLiteral("Letter"));
    if (HasFatalFailure())
        return;
    // The screen shows the picture's pixels.
    int seen = 0;
    waitFor([&] {
        QByteArray shot;
        if (!m_run.onDisplay(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")},
                             &shot))
            return false;
        const QImage screen = QImage::fromData(shot, "PNG").convertToFormat(QImage::Format_RGB32);
        seen = 0;
        for (int y = 0; y < screen.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
            for (int x = 0; x < screen.width(); ++x)
                seen += qRed(line[x]) == colour.red() && qGreen(line[x]) == colour.green() && qBlue(line[x]) == colour.blue();
        }
        return seen >= img.width() * img.height() * 9 / 10;
    }, 30000);
    EXPECT_GE(seen, img.width() * img.height() * 9 / 10) << output();
    EXPECT_TRUE(endBySigterm());
}
