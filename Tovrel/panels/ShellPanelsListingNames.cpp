/*
 * Loads, shows, edits and saves the names that stand in for file names in the panels. Each
 * operation picks the table through ShellNames::panelTable, so a load, a lookup and an edit for
 * one panel number share the same records. Record numbers are 1-based. Path numbers tell folders
 * apart: 0 is the panel's own folder, and 1 upwards are its alternative folders in order. Load the
 * table before looking names up; nnShowPanelNames does so itself before it rewrites the rows.
 */
#include "Tovrel/panels/ShellPanels.h"

#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellState.h"
#include "Tovrel/panels/PanelNames.h"

// The display-name tables of the four panels: one NameTable a panel, loaded from the
// Newname.dat of the panel's folder and of its alternative folders, put on the panel's rows.

namespace {

bool panelNumber(int n)
{
    return n >= 1 && n <= 4;
}

// Turns a 1-based record number into a reference into the table, so the setters change the record
// itself. With 3 records, 1..3 are valid, while 0 and 4 raise error 9.
NameRecord &record(int n, qint32 i)
{
    NameTable &t = ShellNames::panelTable(n);
    if (!panelNumber(n) || i < 1 || i > t.size())
        Vb::raise(9, QStringLiteral("Subscript out of range"));
    return t[i - 1];
}

// The list items of a panel as the display-name pass sees them.
class ItemRows : public PanelNames::Rows {
public:
    explicit ItemRows(Forms::ListView *list) : m_items(list->ListItems())
    {
        // The row pointers are gathered once, so rows must not be added or removed while this
        // object is in use.
        m_cache.reserve(size_t(m_items.Count()));
        for (Forms::ListItem *it : m_items)
            m_cache.push_back(it);
    }
    int count() const override { return int(m_cache.size()); }
    QString text(int row) const override { return m_cache[size_t(row)]->Text(); }
    QString typeText(int row) const override { return sub(row, Panels::ColType); }
    QString iconKey(int row) const override { return m_cache[size_t(row)]->Icon(); }
    int pathNumber(int row) const override
    {
        // A blank or non-numeric cell gives 0, the panel's own folder, because toInt returns 0
        // when it fails.
        const QString t = sub(row, Panels::ColAlt).trimmed();
        return t.isEmpty() ? 0 : t.toInt();
    }
    void take(int row, const QString &text, const QString *typeText, int index) override
    {
        Forms::ListItem *it = m_cache[size_t(row)];
        it->setText(text);
        // The label is already set when the columns are written, so a column error leaves the new
        // label in place. If the type column fails, the record index is not written either. A null
        // typeText leaves the type as it was.
        try {
            if (typeText)
                it->setSubItems(Panels::ColType, *typeText);
            it->setSubItems(Panels::ColNewName, QString::number(index));
        } catch (const Vb::VbError &) {
        }
    }

private:
    QString sub(int row, int j) const
    {
        try {
            return m_cache[size_t(row)]->SubItems(j);
        } catch (const Vb::VbError &) {
            return {};
        }
    }
    Forms::ListItemCollection &m_items;
    std::vector<Forms::ListItem *> m_cache;
};

} // namespace

// With two alternative folders, path number 2 gives alt.at(1), and 3 or -1 raises error 9.
QString ShellPanels::panelFolderOf(int n, qint32 pathNumber)
{
    if (pathNumber == 0)
        return Get_Path(n);
    const QStringList alt = panel[size_t(n)].altFolders.value_or(QStringList{});
    if (pathNumber < 1 || pathNumber > alt.size())
        Vb::raise(9, QStringLiteral("Subscript out of range"));
    return alt.at(pathNumber - 1);
}

// Collects the panel's folders and the shell's project state, then lets LoadTable work on the
// panel's shared table.
void ShellPanels::nnLoadPanelTable(int n)
{
    if (!panelNumber(n))
        return;
    const ShellState &st = state();
    PanelNames::TableFolders f;
    f.panel = n;
    f.folder = Get_Path(n);
    f.altFolders = panel[size_t(n)].altFolders;
    f.currentProject = cQuenta::instance().GetCurrentProjectFolder();
    f.prj = st.prj;
    f.arcPrj = st.ArcPrj;
    PanelNames::LoadTable(ShellNames::panelTable(n), f);
}

void ShellPanels::nnShowPanelNames(int n)
{
    if (!panelNumber(n))
        return;
    // The load comes before the row check, so it happens even for a panel whose list is empty.
    nnLoadPanelTable(n);
    Forms::ListView *lv = list(n);
    if (!lv || lv->ListItems().Count() == 0)
        return;
    const NameTable &t = ShellNames::panelTable(n);
    Forms::StatusBar *bar = m_form.StatusBar1();
    Forms::ProgressBar *progress = m_form.ProgressBar1();
    auto statusText = [bar](const char *key, const QString &text) {
        if (bar)
            bar->Panels().Item(QString::fromLatin1(key))->setText(text);
    };
    // An empty table skips the progress bar and the opening texts, but ReplaceNames still runs and
    // the closing text still appears.
    if (!t.isEmpty()) {
        if (progress) {
            progress->setMax(100);
            progress->setMin(0);
            progress->show();
        }
        statusText("Command", QString());
        statusText("Status", QStringLiteral("Замена имён"));
    }
    // Starting at -1 lets the first report of 0% through.
    int shown = -1;
    ItemRows rows(lv);
    PanelNames::ReplaceNames(rows, t, false, [&](int done, int count) {
        if (count == 0)
            return;
        // Integer division limits the redraws: of 300 rows, 1 and 2 give 0%, 3 gives 1%, so the
        // bar and text change only with a new whole percent. The zero test above protects this
        // division.
        const int percent = done * 100 / count;
        if (percent == shown)
            return;
        shown = percent;
        if (progress)
            progress->setValue(percent);
        statusText("Size", QString::number(percent) + QStringLiteral("%"));
    });
    if (progress)
        progress->hide();
    statusText("Status", QStringLiteral("Замена имён завершена"));
}

void ShellPanels::nnSavePanelTable(int n, qint32 pathNumber)
{
    if (!panelNumber(n))
        return;
    // An unknown path number raises error 9 while the folder is being worked out, before the save
    // is called.
    ShellNames::nnSaveTable(ShellNames::panelTable(n), pathNumber, panelFolderOf(n, pathNumber));
}

void ShellPanels::nnPurgePanel(int n)
{
    if (!panelNumber(n))
        return;
    // The own folder goes first and the alternatives follow, so a position in this list equals the
    // path number that panelFolderOf accepts.
    QStringList folders{Get_Path(n)};
    folders += panel[size_t(n)].altFolders.value_or(QStringList{});
    ShellNames::nnPurgeMissing(ShellNames::panelTable(n), folders);
}

qint32 ShellPanels::nnAddItem(int n, const QString &WinName, const QString &WinExtension, const QString &NewName,
                              const QString &NewExtension, qint32 IconType, qint32 pathNumber)
{
    if (!panelNumber(n))
        return 0;
    return ShellNames::nnAddItemTo(ShellNames::panelTable(n), WinName, WinExtension, NewName, NewExtension, IconType,
                                   pathNumber);
}

qint32 ShellPanels::nnSetNames(int n, qint32 pathNumber, const QString &WinName, const QString &WinExtension,
                               const QString &NewName, const QString &NewExtension, qint32 IconType)
{
    return ShellNames::nnSetNames(n, pathNumber, WinName, WinExtension, NewName, NewExtension, IconType);
}

// The setters ignore a number above nnCount, but one below 1 passes that test and raises error 9
// in record. With a count of 3, 4 is skipped and 0 raises.
void ShellPanels::nnSetWinName(int n, qint32 i, const QString &text)
{
    if (i <= nnCount(n))
        record(n, i).WinName = text;
}

void ShellPanels::nnSetWinExtension(int n, qint32 i, const QString &text)
{
    if (i <= nnCount(n))
        record(n, i).WinExtension = text;
}

void ShellPanels::nnSetNewName(int n, qint32 i, const QString &text)
{
    if (i <= nnCount(n))
        record(n, i).NewName = text;
}

void ShellPanels::nnSetNewExtension(int n, qint32 i, const QString &text)
{
    if (i <= nnCount(n))
        record(n, i).NewExtension = text;
}

void ShellPanels::nnSetSkipped(int n, qint32 i, bool flag)
{
    if (i <= nnCount(n))
        record(n, i).Skipped = flag;
}

// The getters are stricter than the setters about the record: a wrong panel number gives an empty
// value, but a record number past the end raises error 9.
QString ShellPanels::nnWinName(int n, qint32 i) const
{
    return panelNumber(n) ? record(n, i).WinName : QString();
}

QString ShellPanels::nnWinExtension(int n, qint32 i) const
{
    return panelNumber(n) ? record(n, i).WinExtension : QString();
}

NameRecord ShellPanels::nnGetRecord(int n, qint32 i) const
{
    return panelNumber(n) ? record(n, i) : NameRecord{};
}

qint32 ShellPanels::nnCount(int n) const
{
    return ShellNames::nnCount(n);
}

// A wrong panel number stops at the first operand, which leaves NewName, NewExtension and index
// untouched.
bool ShellPanels::nnFindNewName(int n, const QString &WinName, const QString &WinExtension, qint32 pathNumber,
                                qint32 IconType, QString &NewName, QString &NewExtension, qint32 &index) const
{
    return panelNumber(n) && ShellNames::nnFindNewNameIn(ShellNames::panelTable(n), WinName, WinExtension, pathNumber,
                                                         IconType, NewName, NewExtension, index);
}

bool ShellPanels::nnFindWinName(int n, QString &WinName, QString &WinExtension, qint32 pathNumber, qint32 IconType,
                                const QString &NewName, const QString &NewExtension, qint32 &index) const
{
    return panelNumber(n) && ShellNames::nnFindWinNameIn(ShellNames::panelTable(n), WinName, WinExtension, pathNumber,
                                                         IconType, NewName, NewExtension, index);
}

// Returns 0 for not found, which cannot be mistaken for a record because numbering starts at 1.
// The found name still comes back through the reference parameters.
qint32 ShellPanels::nnFindNewNameIndex(int n, const QString &WinName, const QString &WinExtension, QString &NewName,
                                       QString &NewExtension, qint32 IconType, qint32 pathNumber) const
{
    qint32 index = 0;
    return nnFindNewName(n, WinName, WinExtension, pathNumber, IconType, NewName, NewExtension, index) ? index : 0;
}
