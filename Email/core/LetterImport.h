#pragma once
// Letters taken into Email.mdb from files (".mht", ".eml": the raw message text): the letter is
// parsed, the mail folder chooser "frmSelectMailFolder" is shown with a folder chosen in advance
// by the user's accounts, and the letter is stored where the user confirms.

#include "Perivo/formats/MailRecords.h"

#include <QString>

#include <functional>

class Perivo;

class LetterImport {
public:
    // 1 when an account's address is the letter's To address (or there is no account), 3 when it
    // is its From address, 0 when none is; accounts are tried from the last row to the first.
    static qint32 FindAccountByEmail(Perivo &perivo, const mailHeader &mHeader);
    // Before storing: a To text that names the account and is longer than the To column brings
    // the warning that it will be cut (the store then cuts it).
    static void WarnLongTo(Perivo &perivo, const QString &to, const QString &account);
    // Imports the file (a Windows path); InsArcPrj is the main window's archive filter. Returns
    // the new letter's key, 0 when the user cancelled. Errors raise to the caller.
    //
    // The chooser gets "txtSender", "txtReceiver", "txtSubject", "txtDate" and "Option" (1..4);
    // it answers "dlgCancel", "MailFolder", "txtPathPack" (the project path) and "PackTag" (the
    // pack number as text, "0" for none). busyPointer, when given, is told true before the
    // letter is parsed and false after (the caller's hourglass).
    static qint32 ImportLetter(Perivo &perivo, const QString &FilePath, bool InsArcPrj = false,
                               const std::function<void(bool)> &busyPointer = {});
};
