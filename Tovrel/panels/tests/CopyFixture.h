#pragma once
// The main window of the file operation tests, with real archives made by Python's zipfile
// (any member names, also ones an archiver would refuse) and the copy commands called as the
// key handler calls them.

#include "Tovrel/panels/PanelKeys.h"
#include "Tovrel/panels/tests/FileOpFixture.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <utility>

class CopyFixture : public FileOpFixture {
protected:
    // The panels list folders and files.
    void SetUp() override;
    // Writes a zip archive (relative to the home) with these members and contents; a name
    // ending in "/" is a folder.
    static void zipArchive(const QString &archive, const QList<std::pair<QString, QByteArray>> &members);
    // The file members (paths with "\") of an archive file (relative to the home), read by the panels' reader.
    static QStringList membersOf(const QString &archive);
    // An executable shell script under the home; its Windows path.
    static QString script(const QString &relative, const QByteArray &body);
    // Panel n opens the archive (relative to the home) at its inner folder.
    void openArchive(int n, const QString &archive, const QString &inner = {});
    // Selects the rows with these texts (others deselected).
    void select(int n, const QStringList &texts);
    // F5 and Shift+F5 as the key handler hands them over.
    KeyCommandContext context(int n, int target);
    void f5(int n, int target);
};
