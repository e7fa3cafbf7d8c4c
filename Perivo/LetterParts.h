#pragma once
// The parts of the letter on view: the Files rows listed from the last row to the first, each
// written into the scratch folder under the name the mail library gives it (so the HTML body's
// references and the part files agree), the HTML part marker, and what opening a part may do.

#include "Platform/Jet/Dao.h"

#include <QList>
#include <QString>

#include <functional>

namespace LetterParts {

struct Part {
    QString display;   // the name shown and offered on saving: that of its file
    QString storedName;  // the row's filename as stored
    QString fileName;  // the name of its file in the scratch folder
    QString iconKey;
    QString type;
    QString subtype;
    QString contentId;  // without angle brackets
    bool bold = false;  // an attachment
    int row = 0;        // 0-based row position in the Files rows
    QVariant avp;       // AVPchecked as stored (Null stays Null)
    QByteArray data;    // the stored content (read only; reload writes it and lets it go)
};

struct Listing {
    QList<Part> items;   // list order: the last row first
    int htmlMarker = 0;  // 1-based row of the first part whose file has the extension "html"
    QVariant htmlAvp;    // that part's AVPchecked
    bool complete = true;  // false when a part file could not be written (the listing stops there)
    QString error;
};

// The rows of files (all of them, its position is changed) with the names their files take and
// their contents, in list order.
Listing read(Dao::Recordset &files, const std::function<bool(const QString &key)> &hasIcon);
// Lists the rows of files (all of them, its position is changed) and writes each part into
// scratchFolder (native; created when missing). hasIcon(key) says whether the part list has a
// picture for an extension (it may add the system's picture); parts without one get
// "application" or "other".
Listing reload(Dao::Recordset &files, const QString &scratchFolder,
               const std::function<bool(const QString &key)> &hasIcon);

// The stored content of the Files row at 0-based position row ("" for Null).
QByteArray partData(Dao::Recordset &files, int row);

// What opening a part needs first.
enum class OpenCheck {
    Go,         // checked and clean
    AskVirus,   // not checked (0, Null or any other value): "Файл может содержать вирусы..."
    Refuse,     // viruses found: "Данный файл содержит вирусы. Его открывать нельзя!"
};
OpenCheck openCheck(const QVariant &avp);
// Whether the question before showing the HTML body is asked (0, Null), skipped (1) or the body
// refused (2, and any other value, which no check writes).
enum class HtmlCheck { Ask, Show, Refuse };
HtmlCheck htmlCheck(const QVariant &avp);

// Writes bytes into the file (native path) whole; false when it cannot be written. An existing
// file is replaced only after the new one is complete.
bool writePart(const QString &nativePath, const QByteArray &bytes);

// Deletes the Files rows at the 0-based positions of letter key in one transaction.
void deleteRows(Dao::Database &db, qint32 letterKey, const QList<int> &rows);

} // namespace LetterParts
