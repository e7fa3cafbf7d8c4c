// A stored letter opened again in the composer: which of its parts the attachment list shows,
// in which order and under which names, and that the parts it does not show are kept.

#include "PackWinFixture.h"
#include "Perivo/windows/frmLetter.h"

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/SSTab.h"

#include <QFile>
#include <QFileInfo>

using PerivoWindows::frmLetter;

namespace {

class StoredLetterParts : public PackWin {
protected:
    qint32 store(const QList<AttachFile> &parts)
    {
        mailHeader h;
        h.from = QStringLiteral("me@example.org");
        h.to = QStringLiteral("anna@example.org");
        h.subject = QStringLiteral("Черновик");
        h.Content_Type = QStringLiteral("multipart");
        h.Content_subtype = QStringLiteral("mixed");
        h.attFiles = parts;
        return p.StoreLetter(h, QStringLiteral("Rough copies"), 100);
    }
    static QString listed(frmLetter &w)
    {
        QStringList out;
        for (int i = 1; i <= w.LvwAttach->ListItems().Count(); ++i) {
            const Forms::ListItem *item = w.LvwAttach->ListItems().Item(i);
            QFile f(item->Tag().toString());
            const QByteArray data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
            out << item->Text() + u'=' + QString::fromUtf8(data);
        }
        return out.join(u';');
    }
};

TEST_F(StoredLetterParts, AttachmentsAreListedLastRowFirstAndOtherPartsAreKept)
{
    exec({QStringLiteral("INSERT INTO Accounts ([User], [@after], Personal) VALUES (\"me\", \"example.org\", \"Я\")")});
    const struct {
        const char *what;
        QList<AttachFile> parts;
        QString listed, caption;
    } cases[] = {
        {"two attachments, one unnamed, and a part that is neither",
         {attachment({}, QStringLiteral("text"), QStringLiteral("html"), "<p>body</p>", {}),
          attachment(QStringLiteral("отчёт.pdf"), QStringLiteral("application"), QStringLiteral("pdf"), "%PDF"),
          attachment({}, QStringLiteral("text"), QStringLiteral("html"), "<p>page</p>"),
          attachment({}, QStringLiteral("text"), QStringLiteral("plain"), "plain text", {})},
         QStringLiteral("message.html=<p>page</p>;отчёт.pdf=%PDF"), QStringLiteral("Вложения (2)")},
        {"no attachment",
         {attachment({}, QStringLiteral("text"), QStringLiteral("html"), "<p>body</p>", {}),
          attachment({}, QStringLiteral("text"), QStringLiteral("plain"), "plain text", {})},
         QString(), QStringLiteral("Вложения")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qint32 key = store(c.parts);
        const QString rowsOf = QStringLiteral("SELECT * FROM Files WHERE N=%1 AND subtype=\"plain\"").arg(key);
        frmLetter w;
        w.open({{QStringLiteral("Message_key"), QString::number(key)}});
        w.Form_Activate();
        EXPECT_EQ(listed(w), c.listed);
        EXPECT_EQ(w.SSTab1->TabCaption(1), c.caption);

        // Stored again, the part the window does not show is still there, unchanged.
        ASSERT_EQ(w.storeLetter(frmLetter::cmdSave), key);
        EXPECT_EQ(rows(rowsOf, {"Data", "Content-Disposition"}), QStringLiteral("plain text|~"));
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM Files WHERE N=%1").arg(key)), c.parts.size());
        w.setChanged(false);
        w.close();
    }
}

} // namespace
