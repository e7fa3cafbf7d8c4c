#pragma once
// The package file ("package.dat", "package<n>.dat"): magic "SPKG", four version bytes, the
// title and the comments (ANSI, each ended by 0 and 12), the selected step as a 16-bit number
// and 12, then one record per step: keyword, 0, name, 0, seven values each ended by 0, and 12.
// Paths are Windows paths.

#include "Tovrel/projects/PackageStep.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace Pkg {

// A step as the file holds it: its keyword and how many values were read.
struct FileRecord {
    QString keyword;
    PackageStep step;   // kind left empty; the reader of the window gives it
    int valuesRead = 0;
};

struct PackageData {
    QString title;
    QString comments;
    quint8 version[4] = {1, 0, 0, 0};
    qint16 selected = 0;
    std::vector<FileRecord> records;
    // How far the reading came.
    int versionRead = 0;   // version bytes the file held
    bool hasTitle = false;
    bool hasComments = false;
};

class PackageFile {
public:
    enum Status {
        Ok,
        Missing,      // no such file
        BadMagic,     // not a package file (nothing applied)
        BadVersion,   // another format (the version bytes read so far are kept)
        Damaged,      // ends early or lacks a byte 12: what came before it is kept
        Unreadable,   // the file cannot be opened
    };

    // Parses file bytes; data keeps whatever was read before a failed check.
    static Status parse(const QByteArray &bytes, PackageData &data, int *headerLength = nullptr);
    // The file image of a package (version bytes always 1, 0, 0, 0).
    static QByteArray build(const QString &title, const QString &comments, qint16 selected,
                            const std::vector<PackageStep> &steps);
    // The file image of a package as read, each record under its own keyword.
    static QByteArray build(const PackageData &data);

    static Status read(const QString &path, PackageData &data);
    // Writes the file through a unique temporary file renamed over the old one (AtomicFile),
    // then sets it hidden.
    // A read-only file is not replaced. False with error set when nothing was written.
    static bool write(const QString &path, const QByteArray &image, QString *error = nullptr);

    // A text of the status for an error box.
    static QString statusText(Status status);
};

// The first free package file name of a folder: "package.dat" when start <= 0 and it is free,
// else "package<n>.dat" for the first free n from start (start becomes n + 1).
QString FreePackageFileName(const QString &folder, int &start);
// The title, comments and header length of a package file; see the format above. The name
// becomes "" when the file does not exist; outputs not reached are left as they were, and a
// header cut short leaves headerLength at the end of what was read (4 after "SPKG", 8 after the
// version, then behind each field and its closing byte).
void ReadPackageHeader(const QString &file, QString &name, QString &comments, int &headerLength);
// Rewrites the header of a package file (to target, or in place: an empty target becomes file),
// keeping the rest byte for byte; a file that does not begin with "SPKG" gets the header in front
// of its whole content, one whose header is cut short is left alone (false).
bool WritePackageHeader(const QString &newName, const QString &file, bool newComments, QString &target,
                        const QString &comments);
// The number part of a package file name ("package12.dat" gives "12", "package.dat" "").
QString PackageNumberPart(const QString &fileName);

} // namespace Pkg
