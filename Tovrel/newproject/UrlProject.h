#pragma once
// Internet link projects: the ".url" file of a web address, or an FTP work file whose section
// "Tovrel" holds the account and the FTP settings. The window is the box layer's dialog
// "frmNewURLPrj"; this part checks what was typed and writes the file.
//
// The stored FTP password is scrambled, not protected: anyone with the file can read it back.
// User names and passwords are never logged.

#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/newproject/NewProjectHost.h"

#include <QString>

namespace NewProject {

// The FTP side of a link, as the FTP button of the window fills it.
struct FtpSettings {
    QString user = QStringLiteral("anonymous");
    QString password = FtpWork::anonymousPassword();
    bool passiveMode = false;
    bool showFolders = true;
    bool useTemplForSubFolders = true;
    QString templ = QStringLiteral("*.*");
    QString comments;
    QString localPath;  // one work.lst line
};

struct UrlFields {
    QString name;
    QString address;
    QString iconFile;
    int iconIndex = 0;
    FtpSettings ftp;
};

// An address the file can hold: one line, no control characters, and either a scheme of
// letters, digits, "+", "-" or "." followed by ":" or a path. "" when acceptable, else the
// reason shown to the user.
QString addressProblem(const QString &address);

bool isFtpAddress(const QString &address);
// ftp://user:password@host... split: the account, and the address without it. False when the
// address holds no account part before its host ("@" with no ":" before it keeps user and
// password unset; an "@" after the first "/" belongs to the path).
bool splitFtpAccount(const QString &address, QString &user, QString &password, QString &rest);

enum class UrlWrite { Written, EmptyAddress, BadAddress, EmptyName, Cancelled, Rename, Failed };
struct UrlOutcome {
    UrlWrite result = UrlWrite::Failed;
    QString file;      // the file written
    QString iconKey;   // "FTP_CloseFold" for an FTP link, else ""
    QString name;      // the display name used
};
// OK of the window: writes the link into folder. A name taken by another object asks the
// name-clash question first (Отменить, Переименовать, Заменить, Дублировать имя).
UrlOutcome writeUrlProject(const QString &folder, UrlFields fields);

// The fields of the window's answer: name, address, icon and the FTP settings (the window's
// load defaults where the answer holds none).
UrlFields urlFieldsOf(const QVariantMap &answer);
// The window shown with args until it writes a link into folder or is cancelled ("Cancel",
// "Отменить"): the window's OK writes the link itself (urlWindowWrite) and stays open on an empty
// address or name, "Переименовать" and a failed write. answer: the window's last answer
// (optAuto for the cache view's caller).
UrlOutcome askUrlLink(const QString &folder, QVariantMap args, QVariantMap &answer);
// The window's OK while askUrlLink shows it: the link written from the window's fields into the
// folder asked for; false (nothing done) when no askUrlLink is showing the window. An error of
// the write is told in the window's box ("Ошибка в модуле frmNewURLPrj.OKButton_click ") and
// ends in UrlWrite::Failed with closes set.
bool urlWindowWrite(const QVariantMap &fields, UrlOutcome &outcome, bool &closes);
// The outcome a window's answer carries (written: false when the window wrote nothing itself).
QVariantMap outcomeFields(const UrlOutcome &outcome);

struct UrlMade {
    bool created = false;
    UrlOutcome outcome;
};
// The chooser's kind 5: the window until a link is written or the user cancels; the panel is
// re-listed with the new link selected.
UrlMade makeUrlProject(Host &host, int panel);

} // namespace NewProject
