// The mail formats and the SMTP dialogue as members of Perivo: thin forwards to the formats
// classes, one SMTP dialogue per instance.

#include "Perivo/Perivo.h"

#include "Perivo/formats/MailSettings.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/formats/PerivoMime.h"
#include "Perivo/formats/PerivoReply.h"
#include "Perivo/formats/PerivoSmtp.h"

// --- base64, encoded words, mailer ---------------------------------------------------------------

QString Perivo::GetMailer() const { return PerivoMime::GetMailer(); }
// This forward and the others to PerivoMime read no member of the object, so their result does not
// depend on the application path or on the SMTP dialogue.
QString Perivo::CodeMailer(const QString &Mailer) const { return PerivoMime::CodeMailer(Mailer); }
QString Perivo::CreateStrField(const QString &FieldName, const QString &value) const
{
    return PerivoMime::CreateStrField(FieldName, value);
}
QString Perivo::AsciiToBase64(const QString &sSource) const { return PerivoMime::AsciiToBase64(sSource); }
QString Perivo::Base64ToAscii(const QString &sSource) const { return PerivoMime::Base64ToAscii(sSource); }
qint32 Perivo::CalcBase64strSize(qint32 lngStr) const { return PerivoMime::CalcBase64strSize(lngStr); }
QString Perivo::SplitMsg(const QString &strMsg, const QString &Delim, qint32 MaxLen, qint32 Len1) const
{
    return PerivoMime::SplitMsg(strMsg, Delim, MaxLen, Len1);
}

// --- writer and parser ---------------------------------------------------------------------------

QByteArray Perivo::CreateMessageBody(mailHeader &mHeader, const QByteArray &Delim) const
{
    // mHeader goes on as a non-const reference, so a caller that needs it unchanged should pass a
    // copy.
    return PerivoMime::CreateMessageBody(mHeader, Delim);
}
// A view does not own its bytes: the buffer behind Text must stay alive and unchanged during the
// call. A QByteArray argument picks the overload below as the exact match.
void Perivo::GetSubItems(QByteArrayView Text, mailHeader &mHeader) const { PerivoMime::GetSubItems(Text, mHeader); }
void Perivo::GetSubItems(const QByteArray &Text, mailHeader &mHeader) const { PerivoMime::GetSubItems(Text, mHeader); }
void Perivo::ExtractParts(QByteArrayView msgBody, mailHeader &mHeader) const
{
    PerivoMime::ExtractParts(msgBody, mHeader);
}
qint32 Perivo::GetUboundAttFiles(const mailHeader &mHeader) const { return PerivoMime::GetUboundAttFiles(mHeader); }
QStringList Perivo::mSplit(const QString &str, const QString &Delim) const { return PerivoMime::mSplit(str, Delim); }

// --- quoted-printable and charset names ----------------------------------------------------------

QByteArray Perivo::Decode_quoted_printable(QByteArrayView Text) const
{
    // Bytes in, bytes out: turning the result into text in some charset is left to the caller. The
    // overload below takes and returns text.
    return PerivoMime::Decode_quoted_printable(Text);
}
QString Perivo::Decode_quoted_printable(const QString &Text) const { return PerivoMime::Decode_quoted_printable(Text); }
QString Perivo::Code_quoted_printable(const QString &Text) const { return PerivoMime::Code_quoted_printable(Text); }
MailCodePage::Code Perivo::GetCPfromStr(const QString &str) const { return PerivoMime::GetCPfromStr(str); }
QString Perivo::GetStrFromCPcode(int CP) const { return PerivoMime::GetStrFromCPcode(CP); }
// The results come back through the reference parameters and strStart, as there is no return
// value.
void Perivo::GetCP_CM(const QString &str, QString &CodePage, QString &Method, QString &Rest, QString *strStart) const
{
    PerivoMime::GetCP_CM(str, CodePage, Method, Rest, strStart);
}

// --- SMTP ------------------------------------------------------------------------------------------

bool Perivo::SMTPConnect(const QString &SMTPserver, int SMTPport, Winsock &Winsock1,
                         const std::function<void(const QString &)> &Panel1, bool isAuth, const QString &User,
                         const QString &Password, const QString &strHello)
{
    // The state of the dialogue lives in m_smtp, while the socket belongs to the caller and is
    // passed at each call. Connecting, sending and disconnecting therefore have to go through the
    // same Perivo object with the same socket.
    return m_smtp->SMTPConnect(SMTPserver, SMTPport, Winsock1, Panel1, isAuth, User, Password, strHello);
}

bool Perivo::SendLetter(mailHeader &mHeader, Winsock &Winsock1, const std::function<void(const QString &)> &Panel1)
{
    // Takes neither server nor login, so it relies on the dialogue that SMTPConnect began on this
    // object.
    return m_smtp->SendLetter(mHeader, Winsock1, Panel1);
}

bool Perivo::SMTPDisconnect(Winsock &Winsock1, const std::function<void(const QString &)> &Panel1,
                            const QString &SMTPserver)
{
    return m_smtp->SMTPDisconnect(Winsock1, Panel1, SMTPserver);
}

bool Perivo::SendOneLetter(mailHeader &mHeader, const QString &SMTPserver, int SMTPport, Winsock &Winsock1,
                           const std::function<void(const QString &)> &Panel1, bool isAuth, const QString &User,
                           const QString &Password)
{
    // Takes the server and login along with the letter, everything SMTPConnect takes except
    // strHello, so a single letter can be sent with one call.
    return m_smtp->SendOneLetter(mHeader, SMTPserver, SMTPport, Winsock1, Panel1, isAuth, User, Password);
}

void Perivo::WaitRq() { m_smtp->WaitRq(); }
// Whoever owns the socket must pass its arrivals to the Perivo object that runs the dialogue.
// Another object has its own m_smtp and would take the answer into the wrong state.
void Perivo::Winsock_DataArrival(qint32 bytesTotal, Winsock &Winsock1) { m_smtp->Winsock_DataArrival(bytesTotal, Winsock1); }

// --- HTML form, parts on disk ----------------------------------------------------------------------

QString Perivo::RecodeHTML(const QByteArray &html, QString &text) const { return PerivoHtml::RecodeHTML(html, text); }

PerivoHtml::MhtPage Perivo::LoadMHT(const QString &FilePath)
{
    // The settings folder is set on the PerivoHtml class and not per object, so another Perivo
    // with a different application path may have set it last. Wiring right before the call makes
    // this object's folder count. wireSettings is not const, which is why the members that use it
    // are not const either.
    wireSettings();
    return PerivoHtml::LoadMHT(FilePath);
}

QString Perivo::GetUnicodeHTMLString(const QString &s) const { return PerivoHtml::GetUnicodeHTMLString(s); }
QString Perivo::docBlanc() const { return PerivoHtml::docBlanc(); }
QString Perivo::DocBlancHeader() const { return PerivoHtml::DocBlancHeader(); }
QString Perivo::GetName(const QString &strEmail) const { return PerivoHtml::GetName(strEmail); }
QString Perivo::GetEmail(const QString &str) const { return PerivoHtml::GetEmail(str); }

void Perivo::ClearMailFiles()
{
    // Wired first so that the clearing works with this object's settings folder and not with one
    // set earlier by another object.
    wireSettings();
    PerivoHtml::ClearMailFiles();
}

QString Perivo::MailFilesFolder()
{
    // Has the same need as ClearMailFiles: both must see the same settings folder to speak of the
    // same files.
    wireSettings();
    return PerivoHtml::mFilesFolder();
}

// HtmlDoc is passed on as a non-const reference, so the document may come back changed as well as
// the address being returned.
QString Perivo::GetBaseUrl(QString &HtmlDoc, int Flags) const { return PerivoHtml::GetBaseUrl(HtmlDoc, Flags); }
// Works in place: HtmlDoc is both the input and the result. Keep a copy where the original
// references are still needed.
void Perivo::ConvertAllReftoLocal(QString &HtmlDoc) const { PerivoHtml::ConvertAllReftoLocal(HtmlDoc); }
QString Perivo::ConvertReftoAbs(const QString &href, const QString &BaseURL) const
{
    return PerivoHtml::ConvertReftoAbs(href, BaseURL);
}
QString Perivo::GetShortLocation(const QString &ContentLocation, const QString &BaseURL) const
{
    return PerivoHtml::GetShortLocation(ContentLocation, BaseURL);
}

// --- replies ---------------------------------------------------------------------------------------

QString Perivo::GetInitials(const QString &strEmail) const { return PerivoReply::GetInitials(strEmail); }
QString Perivo::InsertQuoting(const QString &Initials, const QString &strMsg) const
{
    // The initials are an argument and not worked out from the text; GetInitials gets them from an
    // address.
    return PerivoReply::InsertQuoting(Initials, strMsg);
}
qint32 Perivo::GetWordStartPosition(qint32 start, const QString &str) const
{
    return PerivoReply::GetWordStartPosition(start, str);
}
QString Perivo::InsBlkQuote() const { return PerivoReply::InsBlkQuote(); }
QString Perivo::GetReplySubject(const QString &subject) const { return PerivoReply::GetReplySubject(subject); }

// --- mail settings ---------------------------------------------------------------------------------

int Perivo::GetDefaultDocType()
{
    // The settings are read after the wiring, so they follow the application path of this object
    // at the time of the call.
    wireSettings();
    return MailSettings::GetDefaultDocType();
}

qint32 Perivo::GetMsgListCount()
{
    wireSettings();
    return MailSettings::ReadMsgListCount();
}
