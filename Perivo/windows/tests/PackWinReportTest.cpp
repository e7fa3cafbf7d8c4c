// The pack report over a pack of stored letters: escaped texts, hashed photo names, HTML bodies
// as cells, attachments listed, and the saved web page with its companion folder.

#include "PackWinFixture.h"

#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Platform/Core/WinPath.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace {

// A 4 x 2 bitmap file image, behind a few bytes of another header as the address book keeps it.
QByteArray photoField()
{
    QByteArray bmp("BM");
    bmp += QByteArray(16, '\0');
    const auto le = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xff);
        return b;
    };
    bmp += le(4) + le(2);
    bmp += QByteArray(40, '\x7f');
    return QByteArray("OLE") + bmp;
}

class PackWinReport : public PackWin {
protected:
    // The pack's letters as the pack window binds them.
    QString report(qint32 pack, const Perivo::SenderPhotoLookup &photos, const QString &title = {})
    {
        Data1.setDatabaseName(m_path);
        Data1.setRecordSource(p.GetPacksItemRecordSource(pack));
        QObject::connect(&Data1, &Dao::DataControl::reposition, [this] { p.PackLetterChange(Data1, Data2); });
        Data1.Refresh();
        return p.GetHTMLPack2(Data1, Data2, photos, title);
    }
    Dao::DataControl Data1, Data2;
};

TEST_F(PackWinReport, LetterTextsAreEscapedAndPhotosNamedByHash)
{
    const qint32 pack = newPackRow(QStringLiteral("Договор"));
    plainLetter(pack, QStringLiteral("\"Иван & Co\" <ivan@example.org>"),
                QStringLiteral("<script>alert(1)</script> & co\r\nвторая строка"), QStringLiteral("Inbox"),
                {attachment(QStringLiteral("счёт <1>.txt"), QStringLiteral("text"), QStringLiteral("plain"), "bill"),
                 attachment(QStringLiteral("logo.gif"), QStringLiteral("image"), QStringLiteral("gif"), "GIF89a",
                            QStringLiteral("inline"))});
    plainLetter(pack, QStringLiteral("ivan@example.org"), QStringLiteral("ещё"), QStringLiteral("Outbox"));
    htmlLetter(pack, QStringLiteral("anna@example.org"),
               MailCodePage::toAnsi(u"<html><head><title>t</title></head><BODY bgcolor=red><p>Привет</p></BODY></html>"));

    QStringList asked;
    const QString html = report(pack, [&](const QString &address) {
        asked << address;
        return address == QStringLiteral("ivan@example.org") ? photoField() : QByteArray();
    }, QStringLiteral("Договор"));

    // The plain text is escaped and keeps its line breaks; the sender's name is escaped too.
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt; &amp; co<br>вторая строка")));
    EXPECT_FALSE(html.contains(QStringLiteral("Иван")));
    EXPECT_TRUE(html.contains(PerivoHtml::GetUnicodeHTMLString(QStringLiteral("Иван & Co")) + QStringLiteral("</a>")));
    EXPECT_TRUE(html.contains(PerivoHtml::GetUnicodeHTMLString(QStringLiteral("Пачка писем \"Договор\""))));

    // One photo file for the two letters of the same sender, named by a hash, not the address.
    EXPECT_EQ(asked, (QStringList{"ivan@example.org", "ivan@example.org", "anna@example.org"}));
    const QDir mFiles(WinPath::toNative(p.MailFilesFolder()));
    const QString photo = Perivo::SenderPhotoFileName(QStringLiteral("ivan@example.org"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.bmp$")).match(photo).hasMatch());
    EXPECT_EQ(TestEnv::readFile(mFiles.filePath(photo)), photoField().mid(3));
    EXPECT_TRUE(mFiles.entryList({QStringLiteral("*example*")}).isEmpty());
    EXPECT_EQ(html.count(QStringLiteral("<img src=")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral(" Width=120 height=60 >")));

    // Colours: the Outbox letter has its own; the HTML letter's body became its cell.
    EXPECT_EQ(html.count(QStringLiteral("bgcolor= #dcbebe")), 1);
    EXPECT_EQ(html.count(QStringLiteral("bgcolor= #bdc28f")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral("<td bgcolor=red><p>Привет</p></td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<title>")));

    // Only the attachment is listed, its name as references, its link into mFiles.
    EXPECT_EQ(html.count(QStringLiteral("<LI>")), 1);
    EXPECT_TRUE(html.contains(PerivoHtml::GetUnicodeHTMLString(QStringLiteral("счёт <1>.txt")) + QStringLiteral("</a>")));
    EXPECT_FALSE(html.contains(QStringLiteral("logo.gif")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table> </body></html>")));
    // The letters control stands on the last letter.
    EXPECT_EQ(p.NullConvStr(Data1.recordset().value(QStringLiteral("From"))), QStringLiteral("anna@example.org"));
}

TEST_F(PackWinReport, AnEmptyPackWithoutTitleGivesTheTitleAndAnEmptyTable)
{
    const qint32 pack = newPackRow(QStringLiteral("Пусто"));
    const QString html = report(pack, {});
    EXPECT_TRUE(html.endsWith(PerivoHtml::GetUnicodeHTMLString(QStringLiteral("Пачка писем"))
                              + QStringLiteral("</FONT></P><table border=1></table> </body></html>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<tr>")));
}

TEST_F(PackWinReport, SavedPageRefersIntoItsCompanionFolderAndAsksBeforeReplacing)
{
    const qint32 pack = newPackRow(QStringLiteral("Сохранить"));
    plainLetter(pack, QStringLiteral("ivan@example.org"), QStringLiteral("текст"), QStringLiteral("Inbox"),
                {attachment(QStringLiteral("a.txt"), QStringLiteral("text"), QStringLiteral("plain"), "AAA")});
    const QString html = report(pack, [](const QString &) { return photoField(); });

    const QString target = TestEnv::home() + QStringLiteral("/out/Пачка.htm");
    QDir().mkpath(TestEnv::home() + QStringLiteral("/out"));
    boxes->onFile = [&](const Boxes::FileDialogRequest &r) {
        EXPECT_EQ(r.title, QStringLiteral("Сохранение Пачки"));
        EXPECT_EQ(r.fileName, QStringLiteral("Сохранить.htm"));
        Boxes::FileDialogAnswer a;
        a.cancelled = false;
        a.fileName = WinPath::fromNative(target);
        return a;
    };
    p.SaveHTMLPack(html, QStringLiteral("Сохранить"));
    const QString saved = MailCodePage::fromAnsi(TestEnv::readFile(target));
    const QString companion = TestEnv::home() + QStringLiteral("/out/Пачка.files/");
    EXPECT_EQ(TestEnv::readFile(companion + QStringLiteral("a.txt")), QByteArray("AAA"));
    EXPECT_TRUE(QFile::exists(companion + Perivo::SenderPhotoFileName(QStringLiteral("ivan@example.org"))));
    EXPECT_FALSE(saved.contains(PerivoHtml::GetUnicodeHTMLString(QStringLiteral("file://"))));
    EXPECT_TRUE(saved.contains(PerivoHtml::GetUnicodeHTMLString(
        QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Пачка.files"))) + QStringLiteral("/a.txt"))));
    EXPECT_TRUE(boxes->messages.isEmpty());

    // Over an existing page: asked first; Cancel leaves the page as it was.
    boxes->answers = {Boxes::vbCancel};
    p.SaveHTMLPack(QStringLiteral("<html>other</html>"), QStringLiteral("Сохранить"));
    ASSERT_EQ(boxes->messages.size(), 1);
    EXPECT_TRUE(boxes->messages[0].contains(QStringLiteral("уже существует. Заменить?")));
    EXPECT_EQ(MailCodePage::fromAnsi(TestEnv::readFile(target)), saved);
}

} // namespace
