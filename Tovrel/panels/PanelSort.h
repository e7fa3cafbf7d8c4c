#pragma once
// The order of a panel's rows: kinds first (the root, the tree and ".." rows, folders, works,
// FTP works, relatives, plans, packages, mail packs, letters by folder, people, then files),
// then one column: the name or type as text without regard to case, the size as a 64-bit whole
// number (digit grouping ignored, empty = 0), the date by its date and time (a cell without
// both counts as the zero date). By type, the way back and a closed folder without a type go
// by their names. Descending turns
// the column order round inside each kind group; the groups stay in their order. The type
// column ascending is the list's own text order of that column, without kind groups.

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace PanelSort {

// The kind group of a row's kind key (1 the root row ... 15 a person, 100 any other kind).
int KindSortGroup(const QString &kind);

// Column numbers as the list's SortKey names them.
enum Column : int { ByName = 0, ByType = 1, BySize = 2, ByDate = 3 };

// What the order reads of one row.
struct Row {
    QString kind;  // the key of the picture the row shows
    QString text;  // column 0
    QString type;  // column 1
    QString size;  // column 2 as shown
    QString date;  // column 3 as shown
};

// A size text as a number: blanks and digit-group marks removed, the leading digits read as a
// 64-bit number; 0 when there are none.
qint64 sizeValue(const QString &text);
// A date-time text ("dd.mm.yyyy h:nn[:ss]", or ISO 8601 with its time) as seconds since the
// year 1; the value of 30.12.1899 00:00 when it is not a date followed by a time (a date
// alone, a time alone, empty). A date with an unreadable time counts from its midnight.
qint64 dateValue(const QString &text);

// The permutation that puts rows in order: result[k] is the index into rows of the row that
// goes to position k, kind groups first, then the column. The sort is stable: equal rows keep
// their order.
std::vector<int> order(const QList<Row> &rows, int column, int sortOrder);
// The same order of count rows whose texts text(row, field) gives (0-based rows), for a list
// that holds its rows itself: each text is asked once or twice, only those the column reads.
enum Field : int { FieldKind, FieldText, FieldType, FieldSize, FieldDate };
std::vector<int> order(int count, const std::function<QString(int row, Field field)> &text, int column, int sortOrder);
// The list's own text sort that the type column ascending takes: by the type text, rows of one
// type by their names in nameOrder (0 ascending, 1 descending), no kind groups; stable.
std::vector<int> textOrder(int count, const std::function<QString(int row, Field field)> &text, int nameOrder);
std::vector<int> textOrder(const QList<Row> &rows, int nameOrder);

} // namespace PanelSort
