#pragma once
// The text of a reply: the counted subject, the recipient, the sender's initials, the
// greeting, the date line and the quoted text. The composer window that shows the reply
// (and reads the letter's row and the reply format setting) forwards here.

#include <QDateTime>
#include <QString>
#include <optional>

class PerivoReply {
public:
    // "Re: S", "Re[2]: ..." for "Re: ...", "Re[n+1]: ..." for "Re[n]: ...".
    static QString GetReplySubject(const QString &subject);
    // The recipients field for a reply to a sender text: "\"Name\"<addr>" or the address.
    static QString GetReplyRecipient(const QString &from);
    // Up to three first letters of the display name joined by blanks, else its first 3 characters.
    static QString GetInitials(const QString &strEmail);
    // initials + ">" before the first line and after every CR LF.
    static QString InsertQuoting(const QString &Initials, const QString &strMsg);
    // 1-based position of the next word at or after start in the trimmed text; 0 for none.
    static qint32 GetWordStartPosition(qint32 start, const QString &str);
    static QString InsBlkQuote();
    // Greeting, "Вы написали <local date> <zone> :", the quoted text and two line breaks.
    // dateWrote is the stored GMT date (none: 1 January 1980).
    static QString BuildReplyText(const QString &from, const std::optional<QDateTime> &dateWrote,
                                  const QString &letterText);
    // The text an HTML letter shows: no markup, head, scripts or styles; <br> and the ends of
    // blocks as CR LF, runs of white space as one blank, character references decoded.
    static QString HtmlToText(const QString &html);
};
