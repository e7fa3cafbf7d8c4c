#pragma once
// MIME of the mail library: base64 and quoted-printable, encoded header words, the mailer
// name, the MIME writer and the MIME parser. The mail library's main class forwards its
// members of the same names here. Everything is stateless and reentrant.
//
// Texts are Unicode; windows-1251 is the code page wherever text turns into bytes (letters
// written, base64 of a text). Bodies and parts stay bytes (QByteArray) end to end.

#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/MailRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class PerivoMime {
public:
    // --- base64, encoded words, mailer --------------------------------------------------

    // "Email для Товрель v." + the library's major.minor.revision.
    static QString GetMailer();
    // "X-Mailer: " + the mailer text as an encoded word (folded when longer than one word).
    static QString CodeMailer(const QString &Mailer);
    // FieldName + ": " + value as "=?windows-1251?B?...?=" words of at most 75 characters,
    // joined by Delim + blank when the value needs more than one word.
    static QString CreateStrField(const QString &FieldName, const QString &value,
                                  const QString &Delim = QStringLiteral("\r\n"));
    // value as encoded words (at most 75 characters each, joined by Delim + blank) in
    // windows-1251, or in UTF-8 where that page lacks a character of it; "" for "".
    static QString EncodeWords(const QString &value, const QString &Delim = QStringLiteral("\r\n"));
    // A display name for an address header: as it is (quoted) when plain ASCII, else encoded words.
    static QString EncodePhrase(const QString &name, const QString &Delim = QStringLiteral("\r\n"));
    // An address list ("a@b, Name <c@d>") with every display name made safe for a header.
    static QString EncodeAddressList(const QString &list, const QString &Delim = QStringLiteral("\r\n"));
    // An address list split at the commas that stand outside quotes and angle brackets.
    static QStringList SplitAddressList(const QString &list);
    // Whether a text meant for one header line (an address, a name, a subject) holds CR or LF.
    static bool HasLineBreak(QStringView value);
    // The text on one line, as an unfolded header reads: each run of CR and LF becomes a blank.
    static QString OneLine(const QString &value);

    // Base64 of the windows-1251 bytes of a text, one line.
    static QString AsciiToBase64(const QString &sSource);
    // Decoded bytes of a base64 text as windows-1251 text.
    static QString Base64ToAscii(const QString &sSource);
    // The same on bytes.
    static QByteArray base64Encode(QByteArrayView bytes);
    // Skips what is not of the alphabet, ends at the padding, keeps every whole byte; fewer than
    // 4 characters (CR LF, LF, tabs and blanks not counted) come back unchanged.
    static QByteArray base64Decode(QByteArrayView text);
    static qint32 CalcBase64strSize(qint32 lngStr);
    // strMsg with Delim after the first Len1 characters and after every further MaxLen.
    static QString SplitMsg(const QString &strMsg, const QString &Delim = QStringLiteral("\n"),
                            qint32 MaxLen = 72, qint32 Len1 = 72);
    static QByteArray SplitMsg(QByteArrayView strMsg, QByteArrayView Delim, qint32 MaxLen = 72,
                               qint32 Len1 = 72);
    // Every RFC 2047 word of a header text decoded (B or Q; the Cyrillic charsets by
    // MailCodePage::fromCharset, any other by the system's converters, the bytes one character
    // each where none knows it); blanks between adjacent words dropped.
    static QString DecodeEncodedWords(const QString &Text);

    // --- quoted-printable and charset names -----------------------------------------------

    static QByteArray Decode_quoted_printable(QByteArrayView Text);
    static QString Decode_quoted_printable(const QString &Text);
    static QString Code_quoted_printable(const QString &Text);
    static MailCodePage::Code GetCPfromStr(const QString &str);
    static QString GetStrFromCPcode(int CP);
    // Takes apart the first encoded word of str (raises error 5 when "=?" has no "?" after it).
    static void GetCP_CM(const QString &str, QString &CodePage, QString &Method, QString &Rest,
                         QString *strStart = nullptr);

    // --- writer ---------------------------------------------------------------------------

    // The MIME text after a letter's own header lines: Content-Type and, for a multipart
    // record, the preamble and its parts. Sets mHeader.boundary (a fresh one per letter) and,
    // with Delim LF alone, stores the converted plain text back into mHeader.Message.
    // The letter's text goes in windows-1251 (UTF-8 where that page lacks a character of it) as
    // 8bit, or quoted-printable when a line is longer than 998 bytes or, without eightBit, when
    // it holds 8-bit bytes; every other part goes as its bytes in base64. File names stand in the
    // Content-Type as quoted names and in the Content-Disposition as RFC 2231 parameters.
    static QByteArray CreateMessageBody(mailHeader &mHeader, const QByteArray &Delim = "\n");
    static QByteArray CreateMessageBody(mailHeader &mHeader, const QByteArray &Delim, bool eightBit);
    // A Content-ID text (without its angle brackets) as a header may carry it: every byte of
    // its UTF-8 form that is not printable ASCII, and "%", written "%" + two hex digits, the form
    // in which a "cid:" URL names it (RFC 2392). ASCII texts without "%" stay as they are.
    static QString ContentIdText(const QString &id);
    // A boundary of the form "-----NextPart--" + 12 letters and digits + "--".
    static QString NewBoundary();

    // --- parser ---------------------------------------------------------------------------

    // Reads one whole message (header, blank line, body nested to any depth) into mHeader.
    // Nothing the letter holds is dropped: Message is its first unnamed plain text, every other
    // text is a text/plain part in windows-1251 (UTF-8 when that page lacks a character of it),
    // and an entity nested deeper than the parser descends is one message/rfc822 part.
    static void GetSubItems(QByteArrayView Text, mailHeader &mHeader);
    // The same; msgBody shares Text's storage instead of copying the body.
    static void GetSubItems(const QByteArray &Text, mailHeader &mHeader);
    // Reads the parts of a multipart body whose boundary is mHeader.boundary, last to first
    // into attFiles. A part without a type is text/plain, in a digest message/rfc822.
    static void ExtractParts(QByteArrayView msgBody, mailHeader &mHeader);
    static qint32 GetUboundAttFiles(const mailHeader &mHeader) { return qint32(mHeader.attFiles.size()); }
    // str cut after each Delim (found in any case), each piece keeping its Delim.
    static QStringList mSplit(const QString &str, const QString &Delim);

    // Splits a Content-Type value into media type and subtype; returns "type/subtype".
    static QString ParseContentType(const QString &value, QString &mediaType, QString &subtype);
    // The value of a parameter of a header value (quoted strings, RFC 2231 continuations and
    // charsets, encoded words inside quotes); "" when absent.
    static QString GetHeaderParam(const QString &value, const QString &name);
};
