#pragma once
// The mail settings file cEMail.ini in the settings folder (sections Send, AVP, Letter), read
// and written one key at a time through the INI profile functions, and the stored names of
// the five mail folders. Missing files and keys give the defaults. A save answers false when a
// key could not be written (a full disk, a missing folder); toldWhenNotSaved tells the user.

#include <QString>

class MailSettings {
public:
    // The file's Windows path: the settings folder (PerivoHtml::settingsFolder) + "cEMail.ini".
    static QString iniPath();

    // Send/ReplyFormat: False only for "0" (a reply in the format of new letters).
    static bool ReadReplyFormat();
    // Send/Format: 0 (plain) for "0", 1 (html) for anything else, default "0".
    static int GetDefaultDocType();
    static void ReadAntivirusSettings(QString &Path, QString &keys);
    // Letter/ShowEML and ShowSender: shown when the number read is 1 (an empty value: hidden).
    static void ReadLetterViewSettings(bool &ShowEML, bool &ShowSender);
    // Writes EMLView, ShowEML and ShowSender, in this order.
    static bool SaveLetterViewSettings(int emlViewMode, bool emlVisible, bool ShowSender);
    // Letter/MsgCount: 10 when missing, empty or out of range.
    static qint32 ReadMsgListCount();
    static bool SaveMsgListCount(qint32 count);
    // The settings dialog's writes: AVP Path and keys, then Send Format and ReplyFormat.
    static bool SaveGeneralSettings(const QString &avpPath, const QString &avpKeys, bool htmlFormat,
                                    bool replyInLetterFormat);
    // A box naming the file when saved is false; saved.
    static bool toldWhenNotSaved(bool saved);

    // "Inbox" 0, "Outbox" 1, "Sent" 2, "Rough copies" 3, "Recycle" 4 (exact case); else 0 / "".
    static qint32 MailFolderIndex(const QString &name);
    static QString MailFolderName(qint32 number);
};
