#pragma once
// Scrambling of mail-account passwords: the stored text of Accounts.Password under the method
// number of Accounts.Method (0 as typed; 1, 2, 4, 6 reversed, pair-swapped and mirrored
// before base64; any other method base64 alone). Keyless: it hides a password from a glance,
// it does not protect it. Stateless.

#include <QString>

class cPassw {
public:
    static QString CodePassword(const QString &Passw, qint32 Method);
    static QString DecodePassword(const QString &Passw, qint32 Method);
    static QString strReverse(const QString &text);
    // Every byte (windows-1251) b becomes 255 - b: its own inverse.
    static QString strMirror(const QString &text);
    // Characters of each pair exchanged; an odd last one stays.
    static QString strM2(const QString &text);
};
