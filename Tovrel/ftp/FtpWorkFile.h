#pragma once
// FTP works: ".url" files whose address names an FTP server and folder. Section InternetShortcut
// holds the address; section Tovrel the account, the stored password, the panel's listing
// options, comments and the local work line. The stored password is only obscured (hexadecimal
// of a fixed transform), not protected: anyone who can read the file can recover it.

#include <QString>

namespace FtpWork {

// The password of an anonymous login: key AnonymousPassword of section FTP of Tovrel.ini,
// "plomb" when missing or empty.
QString anonymousPassword();

struct UrlParts {
    QString server;
    QString port;      // text, "21" when the address names none
    QString user;      // "anonymous" when the address names none
    QString password;  // the anonymous password when the address names none
    QString folder;    // with its leading "/", or empty
};
// Splits an "ftp://" address (its first six characters are not looked at).
UrlParts ParseFtpUrl(const QString &url);

QString EncodeFtpPassword(const QString &password, int method);
QString DecodeFtpPassword(const QString &stored, int method);

struct WorkProps {
    QString user;
    QString password;
    bool showFolders = true;
    bool useTemplForSubFolders = true;
    bool passiveMode = false;
    QString templ = QStringLiteral("*.*");
    QString comments;
    QString localPath;
};
// Reads the keys of section Tovrel over `props` (a missing key keeps the value passed in).
void ReadFtpWorkProps(const QString &file, WorkProps &props);
// Writes the keys and the address; other keys of the file stay. False when a key was not stored.
bool WriteFtpWorkProps(const QString &file, const QString &address, const WorkProps &props, int method = 1);
QString ReadUrlComments(const QString &file);
bool WriteUrlComments(const QString &text, const QString &file);

// The address in section InternetShortcut.
QString readAddress(const QString &file);
// The address of an FTP work from its dialog's fields.
QString buildAddress(const QString &server, const QString &port, const QString &folder);

} // namespace FtpWork
