/*
 * Turns the Files rows of a letter into the part list and works on single rows by position
 * afterwards. read collects and names the rows, reload also writes them to the scratch folder, and
 * partData and deleteRows find a row again by its 0-based position. Such a position holds only
 * while the rows keep the same order and number. openCheck and htmlCheck translate the stored
 * AVPchecked value into what the window must do.
 */
#include "Perivo/LetterParts.h"

#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Jet/JetSql.h"

#include <QDir>

#include <algorithm>
#include <functional>

namespace LetterParts {

namespace {

// A recordset without the field gives an invalid QVariant instead of an error, which the callers
// treat like Null.
QVariant fieldValue(Dao::Recordset &rs, const QString &name)
{
    if (rs.fieldIndex(name) < 0)
        return {};
    return rs.field(name).Value();
}

QString text(Dao::Recordset &rs, const QString &name)
{
    const QVariant v = fieldValue(rs, name);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return MailCodePage::fromAnsi(v.toByteArray());
    return v.toString();
}

// The counterpart of text(): a binary field is taken as it is, while a text field is converted
// back to ANSI bytes.
QByteArray bytes(Dao::Recordset &rs, const QString &name)
{
    const QVariant v = fieldValue(rs, name);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return MailCodePage::toAnsi(v.toString());
}

QString extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

} // namespace

Listing read(Dao::Recordset &files, const std::function<bool(const QString &key)> &hasIcon)
{
    Listing out;
    if (!files.isValid() || !files.isOpen() || (files.eof() && files.bof()))
        return out;
    // All rows are gathered before any is named, because PartFileNames works on the whole set.
    // rows, parts and names share one index.
    QList<FilesRow> rows;
    QList<Part> parts;
    files.MoveFirst();
    for (int r = 0; !files.eof(); ++r, files.MoveNext()) {
        FilesRow row;
        row.filename = text(files, QStringLiteral("filename"));
        row.subtype = text(files, QStringLiteral("subtype"));
        row.Data = bytes(files, QStringLiteral("Data"));
        Part p;
        p.type = text(files, QStringLiteral("type"));
        p.subtype = row.subtype;
        p.storedName = row.filename;
        p.contentId = text(files, QStringLiteral("Content-ID"));
        p.contentId.remove(u'<');
        p.contentId.remove(u'>');
        p.bold = text(files, QStringLiteral("Content-Disposition")).contains(QLatin1String("attachment"), Qt::CaseInsensitive);
        p.row = r;
        p.avp = fieldValue(files, QStringLiteral("AVPchecked"));
        rows << row;
        parts << p;
    }
    const QStringList names = PerivoHtml::PartFileNames(rows);
    // Runs backwards to give the list order: three rows come out as 2, 1, 0.
    for (qsizetype r = rows.size() - 1; r >= 0; --r) {
        Part p = parts[r];
        p.fileName = names[r];
        // Shown and offered as its file is named: no controls, direction overrides or folders.
        p.display = p.fileName;
        p.data = rows[r].Data;
        const QString ext = extensionOf(p.fileName);
        p.iconKey = ext;
        if (ext.isEmpty() || !hasIcon(ext))
            p.iconKey = p.type.compare(u"application", Qt::CaseInsensitive) == 0 ? QStringLiteral("application")
                                                                                  : QStringLiteral("other");
        // Later passes overwrite the marker, and they have lower rows, so the first html row wins.
        // With html in rows 1 and 2 the marker is 3 at first and ends as 2.
        if (ext.compare(u"html", Qt::CaseInsensitive) == 0) {
            out.htmlMarker = int(r) + 1;
            out.htmlAvp = p.avp;
        }
        out.items << p;
    }
    return out;
}

Listing reload(Dao::Recordset &files, const QString &scratchFolder,
               const std::function<bool(const QString &key)> &hasIcon)
{
    Listing out = read(files, hasIcon);
    QDir().mkpath(scratchFolder);
    for (qsizetype i = 0; i < out.items.size(); ++i) {
        Part &p = out.items[i];
        const bool written = writePart(QDir(scratchFolder).filePath(p.fileName), p.data);
        // The content is dropped whether or not the write worked, so a listing from reload does
        // not hold all attachments in memory; partData reads one again when needed.
        p.data.clear();
        if (!written) {
            out.complete = false;
            out.error = p.fileName;
            // The part that failed stays as the last item and error names it. If the third write
            // fails, three items remain and later parts are not tried.
            out.items.resize(i + 1);
            return out;
        }
    }
    return out;
}

QByteArray partData(Dao::Recordset &files, int row)
{
    if (!files.isValid() || !files.isOpen() || (files.eof() && files.bof()))
        return {};
    files.MoveFirst();
    files.Move(row);
    // A position past the last row ends at eof and gives empty data, the same as a Null field.
    if (files.eof())
        return {};
    return bytes(files, QStringLiteral("Data"));
}

OpenCheck openCheck(const QVariant &avp)
{
    if (!avp.isValid() || avp.isNull())
        return OpenCheck::AskVirus;
    bool ok = false;
    const int v = avp.toInt(&ok);
    if (ok && v == 1)
        return OpenCheck::Go;
    if (ok && v == 2)
        return OpenCheck::Refuse;
    return OpenCheck::AskVirus;
}

// Stricter than openCheck about odd values: a stored 3 or a value that is not a number is refused
// here, whereas openCheck would ask.
HtmlCheck htmlCheck(const QVariant &avp)
{
    if (!avp.isValid() || avp.isNull())
        return HtmlCheck::Ask;
    bool ok = false;
    const int v = avp.toInt(&ok);
    if (ok && v == 0)
        return HtmlCheck::Ask;
    if (ok && v == 1)
        return HtmlCheck::Show;
    return HtmlCheck::Refuse;
}

bool writePart(const QString &nativePath, const QByteArray &data)
{
    return AtomicFile::writeFile(nativePath, data);
}

void deleteRows(Dao::Database &db, qint32 letterKey, const QList<int> &rows)
{
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Files WHERE N=") + QString::number(letterKey),
                                         Dao::dbOpenDynaset);
    // Highest position first, because a deletion shifts the rows behind it. For rows 1 and 3,
    // deleting 1 first would leave the old row 4 at position 3. The positions must be distinct and
    // count in the order of this query.
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    Dao::Transaction transaction(db);
    for (int r : sorted) {
        if (rs.eof() && rs.bof())
            break;
        rs.MoveFirst();
        rs.Move(r);
        if (!rs.eof())
            rs.Delete();
    }
    transaction.commit();
}

} // namespace LetterParts
