#pragma once
// The main window of the file operation tests for the delete tests: a zip made by zip from
// files written for the test, and the key command of a panel.

#include "Tovrel/panels/tests/FileOpFixture.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class DeleteFixture : public FileOpFixture {
protected:
    // The files (paths relative to a fresh folder, and their bytes) packed with their folders
    // into P/arc.zip under the home; its Windows path.
    QString makeZip(const QList<QPair<QString, QByteArray>> &files);
    // The member names of a zip (native path), as unzip lists them.
    static QStringList zipNames(const QString &zip);
    bool there(const QString &relative) const;
    // F8 / Del in panel n with the shift state, as the key dispatch hands it on.
    void press(int n, int shift);
};
