#pragma once
// A projects root under the test's home, written by the system's own writers: the root with a
// Newname.dat naming its project, a composite project "alpha" with sub-folders (one hidden),
// files (one hidden, one without extension, an FTP work), work.lst, Relatives.dat, desktop.ini,
// two packages (one without a title), two plans (one of format version 1) and a Newname.dat, and
// an archive of finished projects. Paths are Windows paths.

#include <QString>

struct ListingFixture {
    ListingFixture();
    QString home;     // the test's home
    QString prj;      // <home>\Проекты
    QString arcPrj;   // <home>\Архив
    QString alpha;    // <prj>\alpha, the composite project
    QString docs;     // <alpha>\docs, the root of work 1
    QString other;    // <home>\other, an alternative folder (sub-folder "docs" and "extra", file x.txt)
    // Writes a file under a Windows folder (native folders made); returns its Windows path.
    static QString file(const QString &folder, const QString &name, const QByteArray &bytes = "x");
    static QString folder(const QString &parent, const QString &name);
};
