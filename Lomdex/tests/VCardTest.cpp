// Business cards as other programs write them, read and written back, and their import into
// a real address book.

#include "Lomdex/VCard.h"
#include "Lomdex/VcardOperation.h"
#include "Lomdex/tests/AbFixture.h"

#include "Platform/Jet/DataControl.h"
#include "Platform/Settings/CodePage.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtEndian>

using namespace Lomdex;

namespace {

// Encodes text as single-byte windows-1251, so each Cyrillic letter gives one byte above 0x7F,
// whereas toUtf8() gives two. The read tests need such raw bytes both inside quoted-printable and
// bare.
QByteArray cp1251(const QString &s) { return CodePage::WideCharToMultiByte(1251, s); }

// Every byte as =XX.
QByteArray qp(const QByteArray &bytes)
{
    QByteArray out;
    // The cast to uchar matters: where char is signed, a Cyrillic byte such as 0xC8 would reach
    // number() as a negative value and not give two hex digits. Padding keeps small bytes two
    // digits wide, so 0x0A becomes =0A.
    for (char c : bytes)
        out += '=' + QByteArray::number(uchar(c), 16).toUpper().rightJustified(2, '0');
    return out;
}

// Encodes a one-colour picture as JPEG in memory and returns the file bytes. The card tests
// compare these bytes as they are, so the loss in JPEG encoding does not matter to them.
QByteArray jpegOf(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    return bytes;
}

// Base64 folded as 3.0 writers do: 75 octets, continuation lines begin with a blank.
QByteArray folded(const QByteArray &head, const QByteArray &value)
{
    // The cut counts octets of head and value together. The first line takes 75, each later one a
    // blank plus 74 more, which is why the loop starts at 75 and steps by 74. A 200-octet line
    // becomes pieces of 75, 74 and 51; one of 75 or fewer stays whole and just gets its CR LF.
    QByteArray line = head + value, out;
    out += line.left(75);
    for (qsizetype i = 75; i < line.size(); i += 74)
        out += "\r\n " + line.mid(i, 74);
    return out + "\r\n";
}

} // namespace

// Feeds hand-built cards in several dialects to parse() and checks the decoded fields. The bytes
// are spelled out here instead of coming from toBytes(), so a mistake shared by writer and reader
// cannot hide.
TEST(VCardRead, CardsOfOtherPrograms)
{
    const QString family = QStringLiteral("Иванов"), given = QStringLiteral("Иван"), patr = QStringLiteral("Петрович");
    // 2.1, quoted-printable windows-1251 with a soft line break.
    QByteArray v21 = "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                     "N;CHARSET=windows-1251;ENCODING=QUOTED-PRINTABLE:" +
                     qp(cp1251(family)) + ";" + qp(cp1251(given)) + ";" + qp(cp1251(patr)) +
                     ";;\r\n"
                     "FN;CHARSET=windows-1251;ENCODING=QUOTED-PRINTABLE:" +
                     qp(cp1251(given)) + "=20=\r\n" + qp(cp1251(family)) +
                     "\r\n"
                     "TEL;WORK;VOICE:+7 495 111-22-33\r\nTEL;HOME;VOICE:222-33-44\r\nTEL;CELL:8 900 000\r\n"
                     "EMAIL;PREF;INTERNET:ivan@example.ru\r\n"
                     "ADR;HOME;CHARSET=windows-1251;ENCODING=QUOTED-PRINTABLE:;;" +
                     qp(cp1251(QStringLiteral("ул. Ленина, 5"))) + ";" + qp(cp1251(QStringLiteral("Москва"))) +
                     ";;101000;" + qp(cp1251(QStringLiteral("Россия"))) +
                     "\r\n"
                     "URL;WORK:http://example.ru/\r\nEND:VCARD\r\n";
    VCard a;
    ASSERT_TRUE(a.parse(v21)) << a.errorText().toStdString();
    EXPECT_EQ(a.FamilyName, family);
    EXPECT_EQ(a.GivenName, given);
    EXPECT_EQ(a.AdditionalNames, patr);
    // The FN value is broken by a soft line break: "=20" is an encoded blank and the "=" before CR
    // LF only joins the lines. The result is given name, one blank, family name, with no trace of
    // the break.
    EXPECT_EQ(a.FormattedName, given + u' ' + family);
    ASSERT_EQ(a.Phones.size(), 3);
    // Kind 2 stands for WORK and kind 1 for HOME. A number with neither type, like the CELL one,
    // counts as 1.
    EXPECT_EQ(a.Phones[0].kind, 2);
    EXPECT_EQ(a.Phones[1].kind, 1);
    EXPECT_EQ(a.Phones[2].kind, 1);
    EXPECT_EQ(a.Emails, QStringList{QStringLiteral("ivan@example.ru")});
    ASSERT_EQ(a.Addresses.size(), 1);
    EXPECT_EQ(a.Addresses[0].street, QStringLiteral("ул. Ленина, 5"));
    EXPECT_EQ(a.Addresses[0].country, QStringLiteral("Россия"));
    EXPECT_EQ(a.Addresses[0].postalCode, QStringLiteral("101000"));
    ASSERT_EQ(a.Urls.size(), 1);
    EXPECT_EQ(a.Urls[0].kind, 2);
    // Property names and types are matched without regard to case: "tel" finds the TEL lines, and
    // "voice" finds the bare VOICE parameter, which 2.1 writes without "TYPE=".
    EXPECT_EQ(a.propertiesNamed(QStringLiteral("tel")).size(), 3);
    EXPECT_TRUE(a.propertiesNamed(QStringLiteral("TEL"))[0].hasType(QStringLiteral("voice")));

    // 2.1, quoted-printable UTF-8; a card without charset in 1251 bytes.
    VCard b;
    // This card ends its lines with a bare LF and gives just two of the five parts of N; both must
    // be accepted.
    ASSERT_TRUE(b.parse("BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" +
                        qp(family.toUtf8()) + ";" + qp(given.toUtf8()) + "\nEND:VCARD\n"));
    EXPECT_EQ(b.FamilyName, family);
    EXPECT_EQ(b.GivenName, given);
    VCard c;
    // Nothing in this card names a charset, and neither does the 3.0 card below, which holds
    // UTF-8. The reader has to get Cyrillic out of both, so a change to the default charset must
    // be checked against the two together.
    ASSERT_TRUE(c.parse("BEGIN:VCARD\r\nVERSION:2.1\r\nN:" + cp1251(family) + ";" + cp1251(given) +
                        "\r\nTITLE:" + cp1251(QStringLiteral("Директор")) + "\r\nEND:VCARD\r\n"));
    EXPECT_EQ(c.FamilyName, family);
    EXPECT_EQ(c.Title, QStringLiteral("Директор"));

    // 3.0 in UTF-8: folded lines, escapes, grouped properties, a base64 photo.
    const QByteArray photo = jpegOf(20, 10, qRgb(200, 10, 10));
    const QByteArray v30 = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + family.toUtf8() + ";" + given.toUtf8() +
                           ";;;\r\nFN:" + family.toUtf8() +
                           "\r\n"
                           "ORG:ООО \"Ромашка\"\\, филиал;Отдел продаж\r\n"
                           "item1.EMAIL;TYPE=INTERNET,WORK:sales@romashka.ru\r\n"
                           "TEL;TYPE=\"work,voice\":+7 1\r\n"
                           "ADR;TYPE=work:;;Тверская\\, 1;Москва;Московская обл.\\, р-н;;Россия\r\n"
                           "NOTE:long note that goes on\r\n and on\r\n" +
                           folded("PHOTO;ENCODING=b;TYPE=JPEG:", photo.toBase64()) + "END:VCARD\r\n";
    VCard d;
    ASSERT_TRUE(d.parse(v30)) << d.errorText().toStdString();
    // "\\," in the literal is a backslash and a comma in the card, which is a comma of the value
    // and no separator. The semicolon does separate, so the list has two entries. Quotes in a
    // value are ordinary characters and stay.
    EXPECT_EQ(d.Organization, (QStringList{QStringLiteral("ООО \"Ромашка\", филиал"), QStringLiteral("Отдел продаж")}));
    // The quoted parameter "work,voice" has to be split at its comma for WORK to be seen. value(0)
    // yields a default entry when the list is empty, so a missing phone fails the check and does
    // not index out of range.
    EXPECT_EQ(d.Phones.value(0).kind, 2);
    EXPECT_EQ(d.Addresses.value(0).kind, 2);
    EXPECT_EQ(d.Addresses.value(0).street, QStringLiteral("Тверская, 1"));
    EXPECT_EQ(d.Addresses.value(0).region, QStringLiteral("Московская обл., р-н"));
    // Unfolding removes the line break and exactly one blank after it. The blank in front of "and"
    // is that fold mark, hence "onand" without a space.
    EXPECT_EQ(d.propertiesNamed(QStringLiteral("NOTE")).value(0).value, QStringLiteral("long note that goes onand on"));
    // The prefix before the dot is kept apart as the group, so the property is still found under
    // its plain name EMAIL.
    EXPECT_EQ(d.propertiesNamed(QStringLiteral("EMAIL")).value(0).group, QStringLiteral("item1"));
    EXPECT_EQ(d.PhotoData, photo);
    EXPECT_EQ(d.PhotoType, QStringLiteral("JPEG"));

    // 2.1 base64 photo as indented lines closed by an empty line; only the first card is read.
    QByteArray outlook = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:A;B\r\nPHOTO;TYPE=JPEG;ENCODING=BASE64:\r\n";
    const QByteArray b64 = photo.toBase64();
    for (qsizetype i = 0; i < b64.size(); i += 72)
        outlook += "    " + b64.mid(i, 72) + "\r\n";
    outlook += "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Second\r\nEND:VCARD\r\n";
    VCard e;
    ASSERT_TRUE(e.parse(outlook)) << e.errorText().toStdString();
    EXPECT_EQ(e.PhotoData, photo);
    // The second card in the same bytes has the family name "Second"; it must not overwrite what
    // the first one set.
    EXPECT_EQ(e.FamilyName, QStringLiteral("A"));
}

// A refused card has to give false together with a text for the user. Slightly malformed
// quoted-printable is no reason to refuse; it is kept as written.
TEST(VCardRead, DamagedCardsAreRefusedWithAReason)
{
    const QList<QByteArray> broken = {
        QByteArray(),
        QByteArray("hello world"),
        QByteArray("BEGIN:VCARD\r\nN:A;B\r\n"),                                 // cut off
        QByteArray("BEGIN:VCARD\r\nPHOTO;ENCODING=b:@@@###\r\nEND:VCARD\r\n"),  // bad base64
        QByteArray("BEGIN:VCARD\r\nthis line has no value\r\nEND:VCARD\r\n"),
        QByteArray(4096, '\xff'),
    };
    for (const QByteArray &bytes : broken) {
        // A new VCard for each input makes sure that the error text comes from this parse and is
        // not left over from the one before.
        VCard card;
        EXPECT_FALSE(card.parse(bytes)) << bytes.left(40).toStdString();
        EXPECT_FALSE(card.errorText().isEmpty());
    }
    // Odd but readable: lone "=" signs, a short structured name.
    VCard card;
    // "=3D" decodes to "=", while "=ZZ" is not hexadecimal and stays literal, so the name reads
    // A=B=ZZ. In "x=4" a single digit follows the sign, so that stays too. The bare
    // QUOTED-PRINTABLE without "ENCODING=" must be understood, and the last line needs no line
    // break.
    ASSERT_TRUE(card.parse("BEGIN:VCARD\nN;ENCODING=QUOTED-PRINTABLE:A=3DB=ZZ\nFN;QUOTED-PRINTABLE:x=4\nEND:VCARD"));
    EXPECT_EQ(card.FamilyName, QStringLiteral("A=B=ZZ"));
    EXPECT_EQ(card.GivenName, QString());
    EXPECT_EQ(card.FormattedName, QStringLiteral("x=4"));
    // A missing file is an error, a cancelled choice is not.
    EXPECT_FALSE(card.Load(QStringLiteral("C:\\no\\such.vcf")));
    EXPECT_FALSE(card.errorText().isEmpty());
    // A default-constructed answer means the user cancelled; tests that pick a file set cancelled
    // to false. It must be queued before Load(), which asks for a file when the path is empty.
    TestEnv::boxes().answerFile(Boxes::FileDialogAnswer{});
    EXPECT_FALSE(card.Load(QString()));
    // Load() returns false for a cancel as for a failure, so callers tell them apart by the error
    // text. The text of the failed load just above must therefore be cleared, not kept.
    EXPECT_TRUE(card.errorText().isEmpty());
}

// Takes a card through toBytes(), a file on disk and Load(), so the path handling of Save() and
// Load() is covered along with the encoding.
TEST(VCardWrite, WrittenCardsReadBack)
{
    VCard card;
    // A semicolon separates the parts of N, so it must be escaped here; otherwise the second half
    // would come back as the given name.
    card.FamilyName = QStringLiteral("Сидоров;Младший");
    card.GivenName = QStringLiteral("Пётр");
    card.FormattedName = QString(60, u'Ж');  // long enough to fold inside two-byte characters
    card.Organization = {QStringLiteral("Рога, и копыта"), QStringLiteral("Бухгалтерия")};
    // The values stand in the order of the ADR parts: box, extended, street, locality, region,
    // postal code, country, then the kind. The commas in the street must not split it.
    card.Addresses << VCardAddress{{}, {}, QStringLiteral("Мира, 1, 2"), QStringLiteral("Тула"), {}, {}, {}, 1, 0};
    card.Phones << VCardPhone{QStringLiteral("1"), 1} << VCardPhone{QStringLiteral("2"), 2};
    card.PhotoData = jpegOf(30, 30, qRgb(1, 2, 3));
    card.PhotoType = QStringLiteral("JPEG");
    const QByteArray bytes = card.toBytes();
    // Splitting at LF leaves the CR on each piece, hence 76 and not 75. The empty piece after the
    // last LF passes as well.
    for (const QByteArray &line : bytes.split('\n'))
        ASSERT_LE(line.size(), 76);  // 75 octets and the CR
    const QString path = TestEnv::home() + QStringLiteral("/out.vcf");
    // Save() and Load() take Windows-style paths, so the path of the test's home folder is
    // converted first.
    ASSERT_TRUE(card.Save(WinPath::fromNative(path)));
    VCard back;
    ASSERT_TRUE(back.Load(WinPath::fromNative(path)));
    EXPECT_EQ(back.FamilyName, card.FamilyName);
    EXPECT_EQ(back.FormattedName, card.FormattedName);
    EXPECT_EQ(back.Organization, card.Organization);
    EXPECT_EQ(back.Addresses.value(0).street, QStringLiteral("Мира, 1, 2"));
    EXPECT_EQ(back.Phones.value(1).kind, 2);
    EXPECT_EQ(back.PhotoData, card.PhotoData);
    // Not written into a folder that is not there.
    EXPECT_FALSE(card.Save(WinPath::fromNative(TestEnv::home() + QStringLiteral("/no/x.vcf"))));
    EXPECT_FALSE(card.errorText().isEmpty());
}

namespace {

// A card whose every value carries what a writer must escape or fold: line breaks of every
// kind, separators, backslashes, "=" and ":", tabs, long Cyrillic text.
VCard trickyCard()
{
    // Any value added here is checked by both the round trip and the outside reader. Entries 0 and
    // 1 of phones and URLs must stay HOME then WORK, because the outside reader test relies on
    // that order.
    VCard c;
    c.FamilyName = QStringLiteral("Сидоров;Младший, \\ второй");
    c.GivenName = QStringLiteral("Пётр\nПавел");
    c.AdditionalNames = QStringLiteral("a=b:c\td");
    // The 50 letters take 100 octets in UTF-8 and force a fold. The trailing blank is deliberate
    // data: a writer or reader that trims line ends would lose it.
    c.FormattedName = QString(50, u'Ж') + QStringLiteral(" ; , \\ = конец ");
    // Holds a CR LF and a lone CR; the given name holds a lone LF. All three must come back as LF.
    c.Title = QStringLiteral("Первая строка\r\nвторая\rтретья");
    c.Organization = {QStringLiteral("Рога, и копыта; ООО"), QStringLiteral("Отдел\nпродаж"), QStringLiteral("=")};
    c.Addresses << VCardAddress{QStringLiteral("а/я 5"), QStringLiteral("кв. 1"), QStringLiteral("Мира, 1;\n2"),
                                QStringLiteral("Тула"), QStringLiteral("обл.\\р-н"), QStringLiteral("300000"),
                                QString(80, u'Р'), 1, 0}
                << VCardAddress{{}, {}, QStringLiteral("Office"), {}, {}, {}, {}, 2, 0};
    c.Emails = {QStringLiteral("a,b;c@example.ru"), QStringLiteral("plain@example.ru")};
    c.Phones << VCardPhone{QStringLiteral("+7 (495) 1,2;3"), 1} << VCardPhone{QStringLiteral("2"), 2};
    c.Urls << VCardUrl{QStringLiteral("http://example.ru/a,b;c\nhttp://second/"), 1}
           << VCardUrl{QStringLiteral("http://work.example.ru/") + QString(70, u'x'), 2};
    c.PhotoData = jpegOf(30, 30, qRgb(1, 2, 3));
    c.PhotoType = QStringLiteral("JPEG");
    return c;
}

// Line breaks as the card's text gives them back: LF.
QString lf(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'); }
// Applies the text version to each entry of its own copy, so the caller's card is unchanged. That
// version replaces CR LF before a lone CR; the other way round, one CR LF would turn into two line
// breaks.
QStringList lf(QStringList l)
{
    for (QString &s : l)
        s = lf(s);
    return l;
}

// Line breaks are normalised in the expected card and not in the one read back, so a CR left
// behind by the reader shows up as a difference. A failed ASSERT leaves just this function; the
// calling test goes on.
void expectSameCard(const VCard &back, const VCard &card)
{
    EXPECT_EQ(back.FamilyName, lf(card.FamilyName));
    EXPECT_EQ(back.GivenName, lf(card.GivenName));
    EXPECT_EQ(back.AdditionalNames, lf(card.AdditionalNames));
    EXPECT_EQ(back.FormattedName, lf(card.FormattedName));
    EXPECT_EQ(back.Title, lf(card.Title));
    EXPECT_EQ(back.Organization, lf(card.Organization));
    // The sizes are asserted first because the loop indexes both lists by the size of the expected
    // one.
    ASSERT_EQ(back.Addresses.size(), card.Addresses.size());
    for (qsizetype i = 0; i < card.Addresses.size(); ++i) {
        const VCardAddress &a = card.Addresses[i], &b = back.Addresses[i];
        // All seven text parts are compared as one list, so a value that slid into the
        // neighbouring part shows at once. The outer parentheses keep the commas in the braces
        // from splitting the macro's arguments.
        EXPECT_EQ((QStringList{b.poBox, b.extended, b.street, b.locality, b.region, b.postalCode, b.country}),
                  lf({a.poBox, a.extended, a.street, a.locality, a.region, a.postalCode, a.country}));
        EXPECT_EQ(b.kind, a.kind);
    }
    // Compared without lf(), as the sample addresses hold no line breaks; the same goes for the
    // phone numbers below.
    EXPECT_EQ(back.Emails, card.Emails);
    ASSERT_EQ(back.Phones.size(), card.Phones.size());
    for (qsizetype i = 0; i < card.Phones.size(); ++i)
        EXPECT_EQ(std::pair(back.Phones[i].number, back.Phones[i].kind), std::pair(card.Phones[i].number, card.Phones[i].kind));
    ASSERT_EQ(back.Urls.size(), card.Urls.size());
    for (qsizetype i = 0; i < card.Urls.size(); ++i)
        EXPECT_EQ(std::pair(back.Urls[i].address, back.Urls[i].kind), std::pair(lf(card.Urls[i].address), card.Urls[i].kind));
    EXPECT_EQ(back.PhotoData, card.PhotoData);
    EXPECT_EQ(back.PhotoType, card.PhotoType);
}

// Physical lines: CR LF ends only, none longer than the version allows, every value line
// (outside the 2.1 photo block) a content line or a continuation.
void expectWellFormed(const QByteArray &bytes, VCard::Version v)
{
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // The final CR LF is cut off before splitting, so the last piece has no CR of its own. The
    // check in the loop exempts it by comparing element addresses, which works because the loop
    // variable is a reference into the list.
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    for (const QByteArray &l : lines) {
        ASSERT_TRUE(l.isEmpty() || l.endsWith('\r') || &l == &lines.last()) << l.toStdString();
        const QByteArray line = l.endsWith('\r') ? l.chopped(1) : l;
        EXPECT_FALSE(line.contains('\r')) << line.toStdString();
        // The CR is already stripped, so the limit counts octets of content. 2.1 gets one more
        // than 3.0, which leaves room for the "=" of a soft line break.
        EXPECT_LE(line.size(), v == VCard::Version::V30 ? 75 : 76) << line.toStdString();
    }
}

// The Python of the test peers: TOVREL_PYTHON, else the system's, where Debian's vobject lives.
QString python()
{
    // An unset variable and an empty one are treated alike and fall back to the system's
    // interpreter.
    const QByteArray p = qgetenv("TOVREL_PYTHON");
    return p.isEmpty() ? QStringLiteral("/usr/bin/python3") : QString::fromLocal8Bit(p);
}

// The card as Python's vobject reads it, as JSON; empty when vobject is not there.
QJsonObject readByVobject(const QString &path)
{
    // The script prints an object that maps each property name to a list of its values in card
    // order. N and ORG become lists of strings, ADR seven strings followed by its types at index
    // 7, and TEL, URL and EMAIL pairs of value and types. Types from "TYPE=" and bare 2.1
    // parameters are merged in upper case. newline='' keeps Python from changing the line ends
    // before vobject sees them, and t() joins values that vobject split at commas.
    static const char script[] = R"PY(
import json, sys, base64, vobject
text = open(sys.argv[1], encoding='utf-8', newline='').read()
card = vobject.readOne(text, allowQP=True)
def t(v):
    if isinstance(v, list):
        return ','.join(t(x) for x in v)
    return v.replace('\r\n', '\n')
out = {}
for ch in card.getChildren():
    v = ch.value
    types = [x.upper() for x in ch.params.get('TYPE', []) + ch.singletonparams]
    if ch.name == 'N':
        v = [t(v.family), t(v.given), t(v.additional)]
    elif ch.name == 'ADR':
        v = [t(x) for x in (v.box, v.extended, v.street, v.city, v.region, v.code, v.country)] + [types]
    elif ch.name == 'ORG':
        v = [t(x) for x in v]
    elif ch.name == 'PHOTO':
        v = base64.b64encode(v if isinstance(v, bytes) else v.encode('latin-1')).decode()
    elif ch.name in ('TEL', 'URL', 'EMAIL'):
        v = [t(v), types]
    else:
        v = t(v)
    out.setdefault(ch.name, []).append(v)
print(json.dumps(out))
)PY";
    QProcess p;
    // With "-c" the script is an argument itself, so the path after it arrives as sys.argv[1].
    p.start(python(), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        // ADD_FAILURE is used because an ASSERT cannot return from a function with a result. The
        // caller gets an empty object and must check for that before reading fields.
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

bool haveVobject()
{
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QStringLiteral("import vobject")});
    // waitForFinished() is false as well when the interpreter could not be started, so a missing
    // Python counts as no vobject. The exit status is checked too, since the exit code means
    // nothing after a crash.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList strings(const QJsonValue &v)
{
    // A value that is no array gives an empty list. An element that is no string, such as the type
    // list at the end of an ADR, gives an empty string, so the positions of the others hold.
    QStringList out;
    for (const QJsonValue &x : v.toArray())
        out << x.toString();
    return out;
}

} // namespace

// Runs the same card through both dialects, then pins down some exact lines, because a round trip
// alone would also pass if writer and reader agreed on a wrong format.
TEST(VCardWrite, EveryValueReadsBackInBothVersions)
{
    const VCard card = trickyCard();
    for (VCard::Version v : {VCard::Version::V30, VCard::Version::V21}) {
        // The helpers report the same source lines for both rounds; the trace tells which version
        // failed.
        SCOPED_TRACE(v == VCard::Version::V30 ? "3.0" : "2.1");
        const QByteArray bytes = card.toBytes(v);
        // The raw bytes are checked before parsing, since the reader is tolerant, for example of
        // bare LF line ends, and would not reveal them.
        expectWellFormed(bytes, v);
        VCard back;
        ASSERT_TRUE(back.parse(bytes)) << back.errorText().toStdString();
        expectSameCard(back, card);
        EXPECT_TRUE(bytes.startsWith(v == VCard::Version::V30 ? "BEGIN:VCARD\r\nVERSION:3.0\r\n"
                                                              : "BEGIN:VCARD\r\nVERSION:2.1\r\n"));
    }
    // 2.1 leaves commas alone and writes line breaks and Cyrillic as quoted-printable UTF-8.
    const QByteArray v21 = card.toBytes(VCard::Version::V21);
    // The semicolon is escaped and the comma is not. As the number is plain ASCII without line
    // breaks, the line needs neither a charset nor an encoding.
    EXPECT_TRUE(v21.contains("TEL;HOME;VOICE:+7 (495) 1,2\\;3\r\n"));
    // =D0=9F is the UTF-8 form of the title's first letter, "П".
    EXPECT_TRUE(v21.contains("TITLE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=9F"));
    EXPECT_TRUE(v21.contains("URL;HOME;ENCODING=QUOTED-PRINTABLE:http://example.ru/a,b\\;c=0D=0Ahttp://sec=\r\nond/\r\n"));
    // 3.0 escapes them.
    EXPECT_TRUE(card.toBytes().contains("URL;TYPE=HOME:http://example.ru/a\\,b\\;c\\nhttp://second/\r\n"));

    // A photo type from elsewhere cannot break the line it is written on.
    VCard odd;
    odd.PhotoData = "xyz";
    odd.PhotoType = QStringLiteral("jpeg:\r\nEMAIL:x@y");
    VCard back;
    ASSERT_TRUE(back.parse(odd.toBytes()));
    // The type comes back in upper case with the colon, line break and "@" gone. Written as it
    // stands, its line break would start a new EMAIL line and the list checked next would hold an
    // entry.
    EXPECT_EQ(back.PhotoType, QStringLiteral("JPEGEMAILXY"));
    EXPECT_TRUE(back.Emails.isEmpty());
}

// The cards we write, read by an independent reader (Python's vobject).
TEST(VCardWrite, OutsideReaderReadsWhatWeWrite)
{
    if (!haveVobject())
        GTEST_SKIP() << "python3-vobject is not installed";
    const VCard card = trickyCard();
    struct Run {
        VCard::Version version;
        const char *file;
    };
    for (const Run r : {Run{VCard::Version::V30, "v30.vcf"}, Run{VCard::Version::V21, "v21.vcf"}}) {
        SCOPED_TRACE(r.file);
        const QString path = TestEnv::writeFile(QString::fromLatin1(r.file), card.toBytes(r.version));
        const QJsonObject got = readByVobject(path);
        // Stops here when the script failed and returned an empty object, so one cause does not
        // produce a row of misleading differences.
        ASSERT_FALSE(got.isEmpty());
        // vobject reads 2.1 with the commas of 3.0: a raw comma splits a structured value into
        // lists (joined again here) and cuts a plain one there.
        const bool v30 = r.version == VCard::Version::V30;
        auto cut = [&](const QString &s) { return v30 ? lf(s) : lf(s).section(u',', 0, 0); };
        const QJsonArray n = got[u"N"][0].toArray();
        EXPECT_EQ((QStringList{n[0].toString(), n[1].toString(), n[2].toString()}),
                  lf({card.FamilyName, card.GivenName, card.AdditionalNames}));
        EXPECT_EQ(got[u"FN"][0].toString(), cut(card.FormattedName));
        // The title has no comma, so it needs no cutting in either version.
        EXPECT_EQ(got[u"TITLE"][0].toString(), lf(card.Title));
        EXPECT_EQ(strings(got[u"ORG"][0]), lf(card.Organization));
        const QJsonArray adr = got[u"ADR"][0].toArray();
        const VCardAddress &a = card.Addresses[0];
        // Takes the seven text parts and leaves out the type list behind them, which is checked
        // separately.
        EXPECT_EQ(strings(adr).mid(0, 7), lf({a.poBox, a.extended, a.street, a.locality, a.region, a.postalCode, a.country}));
        EXPECT_EQ(strings(adr[7]), QStringList{QStringLiteral("HOME")});
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(got[u"EMAIL"][i].toArray()[0].toString(), cut(card.Emails[i]));
            EXPECT_EQ(got[u"TEL"][i].toArray()[0].toString(), cut(card.Phones[i].number));
            EXPECT_EQ(got[u"URL"][i].toArray()[0].toString(), cut(card.Urls[i].address));
            EXPECT_TRUE(strings(got[u"TEL"][i].toArray()[1]).contains(i ? QStringLiteral("WORK") : QStringLiteral("HOME")));
        }
        EXPECT_EQ(QByteArray::fromBase64(got[u"PHOTO"][0].toString().toLatin1()), card.PhotoData);
    }

    // The person card's export, with a web page holding a line break.
    VcardExport ex;
    ex.FormattedName = QStringLiteral("Анна; Смирнова");
    ex.FamilyName = QStringLiteral("Смирнова");
    ex.HasPosition = true;
    ex.Organization = QStringLiteral("НИИ \"Прибор\"");
    ex.SubDivision = QStringLiteral("Лаб. 3");
    ex.HomeWeb = QStringLiteral("http://anna.ru/\nhttp://evil/");
    const QString path = TestEnv::home() + QStringLiteral("/export.vcf");
    // With a path given, the export writes there directly; without one it asks for a file, as the
    // import test further down does.
    ASSERT_TRUE(ex.ExportToVCF(AbFixture::winOf(path)));
    const QJsonObject got = readByVobject(path);
    EXPECT_EQ(got[u"FN"][0].toString(), ex.FormattedName);
    EXPECT_EQ(strings(got[u"ORG"][0]), (QStringList{ex.Organization, ex.SubDivision}));
    EXPECT_EQ(got[u"URL"][0].toArray()[0].toString(), ex.HomeWeb);
    // The line break must stay inside the one value. Written raw, it would end the URL line and
    // leave the second address on a line of its own.
    EXPECT_EQ(got[u"URL"].toArray().size(), 1);
}

namespace {

// Gives each test a new address book with the controls already bound to their tables. Tests write
// card files, queue the answers to dialogs, run the import and then read the tables back with SQL.
class ImportTest : public AbFixture::Base {
protected:
    void SetUp() override
    {
        // The order counts: the base sets up the environment, create() makes the database, and
        // only then can the controls be bound to its tables.
        Base::SetUp();
        create();
        const std::pair<Dao::DataControl *, const char *> tables[] = {
            {&persons, "PersonalData"},   {&orgs, "Organizations"},      {&jobs, "JobTitles"},
            {&employees, "Employees"},    {&addresses, "PostAddresses"}, {&addressOwners, "AddressesOwners"},
            {&resources, "Resources"},    {&resOwners, "ResourcesOwners"}, {&rooms, "Rooms"},
            {&photos, "Photo"},           {&projects, "Projects"}};
        for (auto [c, t] : tables)
            bind(*c, QString::fromLatin1(t));
    }
    QString file(const QByteArray &bytes)
    {
        // The counter gives each card its own file name, so a later card in the same test does not
        // overwrite an earlier one.
        return AbFixture::winOf(TestEnv::writeFile(QStringLiteral("card%1.vcf").arg(++m_n), bytes));
    }
    void import(const QString &path, const QString &project = QStringLiteral("Проекты\\Стройка"))
    {
        // A new operation for each import, so nothing is carried over but the database, the lent
        // controls and the picture. The controls remain owned by the fixture; the operation just
        // gets pointers.
        VcardOperation op;
        op.DataPersonal = &persons, op.DataOrg = &orgs, op.DataJobTitle = &jobs, op.DataEmployee = &employees;
        op.DataAddresses = &addresses, op.DataAddressesOwners = &addressOwners, op.DataRes = &resources;
        op.DataResOwners = &resOwners, op.DataRooms = &rooms, op.DataPhoto = &photos, op.DataProjects = &projects;
        op.picPhoto = &picture;
        op.ImportFromVCF(project, false, path);
    }
    // The result is text, as rows() returns it: fields joined by "|", records by ";", and Null
    // shown as <null>. Counts are therefore compared with strings.
    QString count(const char *table) { return rows(QStringLiteral("SELECT Count(*) FROM ") + QString::fromLatin1(table)); }
    void answer(int option)
    {
        // Option 0 stands for pressing Cancel; other values are the option the user picked.
        // Answers are used up in the order queued, so they must be given before the import that
        // asks.
        TestEnv::boxes().answerDialog(QStringLiteral("frmSelectOption"),
                                      {{QStringLiteral("Cancel"), option == 0}, {QStringLiteral("OptionNumber"), option}});
    }

    Dao::DataControl persons, orgs, jobs, employees, addresses, addressOwners, resources, resOwners, rooms, photos,
        projects;
    // Receives the photo of an imported card through picPhoto.
    QImage picture;
    int m_n = 0;
};

// A card that fills every table of the import except the rooms. The photo is 16 by 12 so that its
// size can be recognised after decoding, and its base64 stands on one long line without folding.
QByteArray fullCard()
{
    QImage img(16, 12, QImage::Format_RGB32);
    img.fill(qRgb(0, 128, 255));
    QByteArray jpg;
    QBuffer b(&jpg);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Петров;Пётр;Ильич;;\r\nFN:Пётр Петров\r\n"
           "ORG:ООО \"Ромашка\";Отдел\r\nTITLE:Инженер\r\n"
           "ADR;TYPE=HOME:;кв. 7;ул. Ленина\\, 5\\, 12;Одинцово;Московская обл.\\, Одинцовский р-н;;Россия\r\n"
           "TEL;TYPE=WORK:+7 1\r\nTEL;TYPE=HOME:+7 2\r\nEMAIL:petrov@romashka.ru\r\n"
           "URL;TYPE=HOME:http://petrov.ru\r\n"
           "PHOTO;ENCODING=b;TYPE=JPEG:" +
           jpg.toBase64() + "\r\nEND:VCARD\r\n";
}

} // namespace

// The first import pins down the exact records and their links; the second one repeats the same
// card and must find them again instead of adding copies.
TEST_F(ImportTest, FullCardGoesIntoEveryTableAndCompletesOnTheSecondImport)
{
    const QString path = file(fullCard());
    import(path);
    ASSERT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u';').toStdString();
    // Mind the column names: FirstName holds the family name, MiddleName the given name and
    // SurName the patronymic.
    EXPECT_EQ(rows(QStringLiteral("SELECT FirstName, MiddleName, SurName, FullName FROM PersonalData")),
              QStringLiteral("Петров|Пётр|Ильич|Пётр Петров"));
    // Each part of ORG is a record of its own, the unit pointing to the organisation above it. The
    // job title then belongs to the unit, record 2, and not to the top.
    EXPECT_EQ(rows(QStringLiteral("SELECT Organization, [Parent ID] FROM Organizations ORDER BY [Organization ID]")),
              QStringLiteral("ООО \"Ромашка\"|<null>;Отдел|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT JobTitle, [Organization ID] FROM JobTitles")), QStringLiteral("Инженер|2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Job ID], [Personal ID] FROM Employees")), QStringLiteral("1|1"));
    // An address is stored as a chain from country down to flat, each record pointing to the one
    // before. Region and street are split at their commas and keep the blank after them: "ул.
    // Ленина, 5, 12" gives three records of types 3, 4 and 5. The two parts of the region share
    // type 1. That makes eight records.
    EXPECT_EQ(rows(QStringLiteral("SELECT Address, aType, [aParent ID] FROM PostAddresses ORDER BY [Address ID]")),
              QStringLiteral("Россия|0|0;Московская обл.|1|1; Одинцовский р-н|1|2;Одинцово|2|3;"
                             "ул. Ленина|3|4; 5|4|5; 12|5|6;кв. 7|5|7"));
    // The person, owner type 0, is linked to the last record of the chain, number 8; the rest of
    // the address follows from the parents.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Address ID], [Owner ID], OwnerType FROM AddressesOwners")),
              QStringLiteral("8|1|0"));
    // E-mail and work phone on the employee record, home phone and page on the person.
    EXPECT_EQ(rows(QStringLiteral("SELECT ResourceString, ResourceType, [Owner ID], OwnerType FROM Resources "
                                  "INNER JOIN ResourcesOwners ON Resources.[Resource ID]=ResourcesOwners.[Resource ID] "
                                  "ORDER BY Resources.[Resource ID]")),
              QStringLiteral("petrov@romashka.ru|2|1|4;+7 1|0|1|4;+7 2|0|1|0;http://petrov.ru|1|1|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], OwnerType, Project FROM Projects")), QStringLiteral("1|0|Проекты\\Стройка"));
    EXPECT_EQ(count("Photo"), QStringLiteral("1"));
    EXPECT_EQ(picture.size(), QSize(16, 12));

    // Again, completing the same person and organisation: only a second photo is added.
    answer(1);
    // The import asks twice, so two answers must be waiting. The check for pending answers below
    // proves that both dialogs came up.
    answer(1);
    import(path);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(count("PersonalData"), QStringLiteral("1"));
    EXPECT_EQ(count("Organizations"), QStringLiteral("2"));
    // The whole chain of eight records is found again level by level; one missed level would add
    // new records here.
    EXPECT_EQ(count("PostAddresses"), QStringLiteral("8"));
    EXPECT_EQ(count("AddressesOwners"), QStringLiteral("1"));
    EXPECT_EQ(count("Resources"), QStringLiteral("4"));
    EXPECT_EQ(count("ResourcesOwners"), QStringLiteral("4"));
    EXPECT_EQ(count("Employees"), QStringLiteral("1"));
    EXPECT_EQ(count("Projects"), QStringLiteral("1"));
    EXPECT_EQ(count("Photo"), QStringLiteral("2"));
}

// Four imports that go wrong in different ways share one database, so each count builds on the
// steps before it.
TEST_F(ImportTest, CancelOrBadInputWritesNothingOrSkipsOnlyThePhoto)
{
    // SurName is left out and stays Null, while the card gives an empty patronymic; the two must
    // count as equal. The card also spells the names in other letter case.
    exec(QStringLiteral("INSERT INTO PersonalData (FirstName, MiddleName, FullName) VALUES (\"Петров\", \"Пётр\", \"П.\")"));
    // The record was added by SQL behind the control's back, so the control has to be refreshed to
    // see it.
    persons.Refresh();
    // A card with family and given name meets the stored person (Null patronymic): cancel.
    answer(0);
    import(file("BEGIN:VCARD\r\nN:петров;ПЁТР;;;\r\nTEL;TYPE=HOME:1\r\nEND:VCARD\r\n"));
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value(QStringLiteral("Prompt")).toString(),
              QStringLiteral("В Адресной книге уже есть П."));
    EXPECT_EQ(count("PersonalData"), QStringLiteral("1"));
    // The home phone of the cancelled card must not be stored either: the question comes before
    // anything is written.
    EXPECT_EQ(count("Resources"), QStringLiteral("0"));

    // A damaged file: a warning, nothing written.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("повреждён"));
    import(file("BEGIN:VCARD\r\nN:X;Y\r\n"));
    EXPECT_EQ(count("PersonalData"), QStringLiteral("1"));

    // A photo that is no picture: one warning; the person and the rest still come in.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Недопустимый формат изображения"));
    import(file("BEGIN:VCARD\r\nN:\"Кузнецов\";Ян\r\nPHOTO;ENCODING=b;TYPE=JPEG:" + QByteArray("not a picture").toBase64() +
                "\r\nTEL;TYPE=WORK:5\r\nEND:VCARD\r\n"),
           QString());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    // The quotes belong to the name and are stored with it, unlike quotes around a parameter.
    EXPECT_EQ(rows(QStringLiteral("SELECT FirstName FROM PersonalData WHERE [Personal ID]=2")), QStringLiteral("\"Кузнецов\""));
    EXPECT_EQ(count("Photo"), QStringLiteral("0"));
    // An empty project name means that no project record is made.
    EXPECT_EQ(count("Projects"), QStringLiteral("0"));
    // The work phone of a card without organisation hangs on a nameless placeholder.
    EXPECT_EQ(rows(QStringLiteral("SELECT Organization FROM Organizations")), QStringLiteral("<null>"));
    // Owner type 4 is the employee record, so a work phone brings one into being even when the
    // card names no organisation.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], OwnerType FROM ResourcesOwners")), QStringLiteral("1|4"));
    // The same name with quotes is found again (the person dialog comes up).
    answer(1);
    import(file("BEGIN:VCARD\r\nN:\"Кузнецов\";Ян\r\nEND:VCARD\r\n"));
    // The lookup has to cope with a quote inside the name. If it missed the stored person, the
    // answer would stay in the queue and a third person would appear.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(count("PersonalData"), QStringLiteral("2"));

    // A bitmap whose 264 bytes claim 4000 x 4000 pixels is no picture either.
    QByteArray huge(264, '\0');
    huge.replace(0, 2, "BM");
    // The template argument fixes how many bytes are written, so it must match the width of the
    // header field at that offset.
    qToLittleEndian<quint32>(40, huge.data() + 14);
    qToLittleEndian<qint32>(4000, huge.data() + 18);
    qToLittleEndian<qint32>(4000, huge.data() + 22);
    qToLittleEndian<quint16>(1, huge.data() + 26);
    qToLittleEndian<quint16>(24, huge.data() + 28);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Недопустимый формат изображения"));
    import(file("BEGIN:VCARD\r\nN:Орлов;Ян\r\nPHOTO;ENCODING=b;TYPE=BMP:" + huge.toBase64() + "\r\nEND:VCARD\r\n"),
           QString());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The person of the bitmap card is stored in spite of the refused photo.
    EXPECT_EQ(count("PersonalData"), QStringLiteral("3"));
    EXPECT_EQ(count("Photo"), QStringLiteral("0"));
}

// Ties the two directions together: what VcardExport writes must be readable by VCard and come
// back through VcardOperation as the same person, position and photo.
TEST_F(ImportTest, ExportedCardImportsAgain)
{
    VcardExport ex;
    ex.FormattedName = QStringLiteral("Анна Смирнова");
    ex.FamilyName = QStringLiteral("Смирнова");
    ex.GivenName = QStringLiteral("Анна");
    ex.HasHomeAddress = true;
    // The comma is there on purpose: it stays within the street in the card, yet splits the street
    // into two address records on import.
    ex.Street = QStringLiteral("Садовая, 3");
    ex.City = QStringLiteral("Тверь");
    ex.Emails = {QStringLiteral("anna@home.ru")};
    ex.OfficePhones = {QStringLiteral("8-800")};
    ex.HasPosition = true;
    ex.Organization = QStringLiteral("НИИ");
    ex.Title = QStringLiteral("Лаборант");
    ex.OfficeWeb = QStringLiteral("http://nii.ru");
    ex.Photo = QImage(24, 18, QImage::Format_RGB32);
    ex.Photo.fill(qRgb(90, 160, 30));
    Boxes::FileDialogAnswer where;
    where.cancelled = false;
    where.fileName = AbFixture::winOf(TestEnv::home() + QStringLiteral("/anna.vcf"));
    // The answer must be queued before the export, which is called without a path and therefore
    // asks where to save.
    TestEnv::boxes().answerFile(where);
    ASSERT_TRUE(ex.ExportToVCF());

    VCard card;
    ASSERT_TRUE(card.Load(where.fileName));
    EXPECT_EQ(card.Organization, QStringList{QStringLiteral("НИИ")});  // no empty unit
    EXPECT_EQ(card.PhotoType, QStringLiteral("JPEG"));
    // The export encodes the picture as JPEG, so the size is compared and not the pixels.
    EXPECT_EQ(QImage::fromData(card.PhotoData, "JPEG").size(), QSize(24, 18));

    import(where.fileName, QString());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT FirstName, MiddleName, FullName FROM PersonalData")),
              QStringLiteral("Смирнова|Анна|Анна Смирнова"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Organization FROM Organizations")), QStringLiteral("НИИ"));
    // Country and region are empty and leave no records; the chain begins with the city.
    EXPECT_EQ(rows(QStringLiteral("SELECT Address FROM PostAddresses ORDER BY [Address ID]")),
              QStringLiteral("Тверь;Садовая; 3"));
    // With a position in the card, e-mail, office phone and office page all go to the employee
    // record, owner type 4.
    EXPECT_EQ(rows(QStringLiteral("SELECT ResourceString, OwnerType FROM Resources INNER JOIN ResourcesOwners ON "
                                  "Resources.[Resource ID]=ResourcesOwners.[Resource ID] ORDER BY Resources.[Resource ID]")),
              QStringLiteral("anna@home.ru|4;8-800|4;http://nii.ru|4"));
    EXPECT_EQ(count("Photo"), QStringLiteral("1"));
}

// Shows how contacts are shared between owners and what the options of the organisation dialog do.
// The IDs expected at the end depend on the order of the three imports.
TEST_F(ImportTest, OrganisationChoiceAndSharingOfResources)
{
    // A stored person with an e-mail address and a phone; a stored organisation A with unit B.
    import(file("BEGIN:VCARD\r\nN:Орлов;Олег\r\nEMAIL:desk@a.ru\r\nTEL:100\r\nEND:VCARD\r\n"), QString());
    exec(QStringLiteral("INSERT INTO Organizations (Organization) VALUES (\"А\")"));
    // Parent 1 relies on "А" being the first organisation. That holds because the card just
    // imported has neither ORG nor a work phone, so no placeholder was made.
    exec(QStringLiteral("INSERT INTO Organizations (Organization, [Parent ID]) VALUES (\"Б\", 1)"));
    orgs.Refresh();
    // A card of a new person in A / B without title: e-mail goes to B, the work phone too.
    answer(1);
    import(file("BEGIN:VCARD\r\nN:Лосев;Лев\r\nORG:а;б\r\nEMAIL:desk@a.ru\r\nTEL:100\r\nTEL;WORK:200\r\nEND:VCARD\r\n"),
           QString());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(count("Organizations"), QStringLiteral("2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ResourceString, [Owner ID], OwnerType FROM Resources INNER JOIN ResourcesOwners ON "
                                  "Resources.[Resource ID]=ResourcesOwners.[Resource ID] "
                                  "ORDER BY ResourcesOwners.[Resource ID], ResourcesOwners.[Owner ID]")),
              QStringLiteral("desk@a.ru|1|0;desk@a.ru|2|1;100|1|0;100|2|0;200|2|1"));
    // Option 2 makes a second A at the top with its own B, job title and employee record.
    answer(2);
    import(file("BEGIN:VCARD\r\nN:Зуев;Захар\r\nORG:А;Б\r\nTITLE:Кассир\r\nEND:VCARD\r\n"), QString());
    // The new "А" is record 3 with no parent, and its "Б" is record 4 below it. The job title must
    // hang on 4 and not on the older unit of the same name.
    EXPECT_EQ(rows(QStringLiteral("SELECT Organization, [Parent ID] FROM Organizations ORDER BY [Organization ID]")),
              QStringLiteral("А|<null>;Б|1;А|<null>;Б|3"));
    EXPECT_EQ(rows(QStringLiteral("SELECT JobTitle, [Organization ID] FROM JobTitles")), QStringLiteral("Кассир|4"));
    // The one employee record belongs to the third person; the card before had no title, and its
    // work contacts went to the unit instead.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Job ID], [Personal ID] FROM Employees")), QStringLiteral("1|3"));
}

TEST_F(ImportTest, WindowImportBindsAnEmptyPhotoControlForTheImportOnly)
{
    Dao::DataControl noPhoto;
    // The control knows the database but has no record source. ImportForWindow has to bind it to
    // the photo table itself and take the binding off again, which the check for an empty
    // RecordSource confirms.
    noPhoto.setDatabaseName(dbPath);
    VcardOperation op;
    op.DataPersonal = &persons, op.DataOrg = &orgs, op.DataJobTitle = &jobs, op.DataEmployee = &employees;
    op.DataAddresses = &addresses, op.DataAddressesOwners = &addressOwners, op.DataRes = &resources;
    op.DataResOwners = &resOwners, op.DataRooms = &rooms, op.DataPhoto = &noPhoto, op.DataProjects = &projects;
    op.picPhoto = &picture;
    Boxes::FileDialogAnswer chosen;
    chosen.cancelled = false;
    chosen.fileName = file(fullCard());
    TestEnv::boxes().answerFile(chosen);
    EXPECT_TRUE(op.ImportForWindow(QString(), false));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    EXPECT_EQ(noPhoto.RecordSource(), QString());
    EXPECT_EQ(count("Photo"), QStringLiteral("1"));
    // The user cancels the file choice: nothing changes.
    TestEnv::boxes().answerFile(Boxes::FileDialogAnswer{});
    VcardOperation again;
    // Two controls are enough here, because a cancelled file choice ends the call before the
    // others are needed.
    again.DataPersonal = &persons, again.DataPhoto = &photos;
    EXPECT_FALSE(again.ImportForWindow(QString(), false));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    EXPECT_EQ(count("PersonalData"), QStringLiteral("1"));
}

// A failure halfway must end in one error box that names the method, not in an exception reaching
// the caller. There is no rollback: records written before it remain.
TEST_F(ImportTest, AFailureOnTheWayEndsTheImportWithTheErrorBox)
{
    VcardOperation op;
    // The person comes before the organisation in the import, so lending these two controls lets
    // the first step succeed and the next one fail.
    op.DataPersonal = &persons, op.DataPhoto = &photos;  // no organisation control lent
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("VcardOperation.ImportFromVCF"));
    op.ImportFromVCF(QString(), false, file("BEGIN:VCARD\r\nN:Ким;Ли\r\nORG:Фирма\r\nEND:VCARD\r\n"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The person saved before the failure stays.
    EXPECT_EQ(count("PersonalData"), QStringLiteral("1"));
    EXPECT_EQ(count("Organizations"), QStringLiteral("0"));
}
