#pragma once
// Command lines of the external archivers, as a program and an argument list: the stored
// switches are split by the Windows rules, every name is one argument of its own, nothing goes
// through a shell. A run succeeds only when the archiver started, ended and exited with a success code.

#include "Tovrel/archives/ArchiverTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct ArchiverCommand {
    QString program;        // Windows path or name
    QStringList arguments;
    QString workingFolder;  // Windows path
    int show = 1;
    // Exit codes that mean success (arj ends with 1 when it only warned).
    QList<int> successCodes = {0};

    // The command as one Windows command line (for messages and logs).
    QString commandLine() const;
    // Runs it and waits, the event loop running; true when the archiver exited with a success code.
    // stop ends the wait early (the main window is gone); that counts as a failure.
    bool run(const std::function<bool()> &stop = {}, int *exitCode = nullptr) const;

    // The switches of a stored switch text; a text of blanks only gives none.
    static QStringList switches(const QString &keys);
    // True for a member path that stays inside the folder it is extracted into: not empty, not
    // absolute (no leading separator, no drive), no "." or ".." component.
    static bool isSafeMemberPath(const QString &path);

    // Packing: PackKeys, the self-extracting switch when asked for, the archive, the entries.
    static ArchiverCommand pack(const ArchiverRecord &r, bool selfExtracting, const QString &archivePath,
                                const QStringList &entries, const QString &workingFolder, int show);
    // Extracting members (none: the whole archive) into workingFolder, with or without their
    // folders. Vb::VbError(5) for a member path that could leave the folder.
    static ArchiverCommand extract(const ArchiverRecord &r, bool withFolders, const QString &archivePath,
                                   const QStringList &members, const QString &workingFolder, int show);
    // The success codes of an archive kind's programs (0 zip, 1 rar, 2 arj, 3 cab).
    static QList<int> successCodesOf(int kind);
};
