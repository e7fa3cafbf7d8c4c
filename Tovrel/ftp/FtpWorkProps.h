#pragma once
// The fields of the FTP work window frmFTPprop and what is made of them: the fields filled from
// a work's ".url" file, the address and the local work line written back, and the file name a
// typed name goes to. The window itself answers through the box layer under kDialog.

#include "Tovrel/panels/Works.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace FtpWorkProps {

inline const QString kDialog = QStringLiteral("frmFTPprop");

struct Form {
    QString name;  // txtPrjName
    // "Каталог сервера"
    QString server;
    QString folder = QStringLiteral("/");
    QString templ = QStringLiteral("*");
    QString port = QStringLiteral("21");
    QString login = QStringLiteral("anonymous");
    QString password;  // the anonymous password when the window is made
    bool passive = false;
    bool showFolders = true;
    bool useTemplSubFolders = true;
    QString comments;
    // "Локальные каталоги"
    QString localName;
    QStringList paths;
    QStringList masks;
    bool child = true;
    bool inChild = true;
    bool transp = false;
    int sort = 0;  // the local work's Sort, carried through unchanged
    // Closing state: OK or Cancel pressed (neither: the window was closed).
    bool okFlag = false;
    bool cancelFlag = false;

    static Form design();
};

QVariantMap toArguments(const Form &form);
Form fromArguments(const QVariantMap &map);

// The fields of the work in `urlFile` (its item shows `shownName`).
Form readWork(const QString &urlFile, const QString &shownName);
// The address of an edited or new work; a folder without its leading "/" gets it, in the field too.
QString workAddress(Form &form);
// The address of a work saved from a panel: the folder without its leading "/" after one "/".
QString panelAddress(const Form &form);
// The local side as a work; `typedName` keeps the name as typed (else "," and ";" become blanks).
WorkEntry localWork(const Form &form, bool typedName);
// The LocalPath line of the work; "" when it has no local folder.
QString localLine(const Form &form, bool typedName);
// Writes the work's keys and address into `urlFile` (other keys stay).
bool write(const QString &urlFile, const QString &address, const Form &form, const QString &local);
// A typed name as a file name (characters no file name may hold replaced).
QString diskName(const QString &typed);
// The comments as one line (the line breaks of the field dropped).
QString oneLine(const QString &comments);

} // namespace FtpWorkProps
