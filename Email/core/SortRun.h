#pragma once
// The sort run of the letter list: the user's sorting rules tried on every letter shown, each
// matched letter marked in the list with its rule's composite project or pack, a report of the
// run written to SortReport.htm in the settings folder, and the marks applied on acceptance.

#include <QList>
#include <QString>
#include <QStringList>

class Perivo;
namespace Dao {
class Database;
class Recordset;
}

// One item of the letter list as the run reads and marks it: text is the subject, sub[k] the
// k-th sub-item (1 project, 2 sender, 4 sent, 5 size, 6 recipients, 8 pack).
struct SortListItem {
    QString text;
    QStringList sub = QStringList(9);
    qint32 tag = 0;
    bool bold = false;  // project and pack columns drawn bold (marked)
};

// A letter the run matched: its list position (1-based) and its rule's target.
struct SortMark {
    int position = 0;
    qint32 letterKey = 0;
    qint32 ruleN = 0;
    int action = 0;      // 1 into a pack, 2 to a composite project
    QString folder;      // the project path (folder rule)
    bool insArcPrj = false;
    qint32 packN = 0;
    QString packName;
};

class SortRun {
public:
    explicit SortRun(Perivo &perivo) : m_perivo(perivo) {}

    // The record source of the run's rules: folder rules and the pack rules of live packs, by N.
    static QString GetRulesQuery();
    // Marks the items of the letters the rules match (list item i is the i-th record counted
    // from the last) and writes the report when anything matched. Returns the marks.
    QList<SortMark> SortMessages(Dao::Recordset &letters, Dao::Recordset &rules, QList<SortListItem> &list);
    // Links every marked letter to its rule's pack or composite project (the run accepted).
    void AcceptMarks(Dao::Database &db, const QList<SortMark> &marks);

    static QString ReportPath();
    QString WriteSortReportHeader() const;
    static QString SortReportRow(const SortListItem &item, int row);

private:
    bool matches(Dao::Recordset &letter, Dao::Recordset &rule) const;
    Perivo &m_perivo;
};
