#pragma once
// The parts of a page archive in the MIME form the engine writes (multipart/related): each
// part's address (Content-Location), content type and bytes, decoded from base64 or
// quoted-printable. A damaged archive gives the parts that could be read.

#include <QByteArray>
#include <QList>
#include <QString>

namespace Web {

struct ArchivePart {
    QString location;
    QByteArray contentType;
    QByteArray bytes;
};

QList<ArchivePart> archiveParts(const QByteArray &archive);

} // namespace Web
