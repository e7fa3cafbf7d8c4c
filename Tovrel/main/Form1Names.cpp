/*
 * Runs the display-name replacement over the items of a list view and shows its progress, beside a
 * few small helpers for icons and windows. The items are wrapped as rows for
 * PanelNames::ReplaceNames, new names come back through take(), and a callback turns the counts
 * into a bar value and a percentage. The item pointers are gathered once at the start, so no item
 * may be removed from the list while the pass runs. The helpers share no state with it.
 */
#include "Tovrel/main/Form1Names.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelNames.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>

namespace {

// The items of a list as the display-name pass sees them; the path number and the record
// index live in the sub-items the caller names.
class ItemRows : public PanelNames::Rows {
public:
    ItemRows(Forms::ListView *list, int pathColumn, int indexColumn) : m_path(pathColumn), m_index(indexColumn)
    {
        m_items.reserve(size_t(list->ListItems().Count()));
        for (Forms::ListItem *it : list->ListItems())
            m_items.push_back(it);
    }
    int count() const override { return int(m_items.size()); }
    QString text(int row) const override { return m_items[size_t(row)]->Text(); }
    QString typeText(int row) const override { return sub(row, 1); }
    QString iconKey(int row) const override { return m_items[size_t(row)]->Icon(); }
    int pathNumber(int row) const override
    {
        const QString t = sub(row, m_path).trimmed();
        // A missing column, a blank text and a text that is no number all give path number 0.
        return t.isEmpty() ? 0 : t.toInt();
    }
    void take(int row, const QString &text, const QString *typeText, int index) override
    {
        Forms::ListItem *item = m_items[size_t(row)];
        item->setText(text);
        // The name is already set here, so it stays even if a column cannot be written. An error
        // at the type column skips the index too, and the pass goes on with the next row.
        try {
            if (typeText)
                item->setSubItems(1, *typeText);
            item->setSubItems(m_index, QString::number(index));
        } catch (const Vb::VbError &) {
        }
    }

private:
    QString sub(int row, int j) const
    {
        try {
            return m_items[size_t(row)]->SubItems(j);
        } catch (const Vb::VbError &) {
            return {};
        }
    }
    std::vector<Forms::ListItem *> m_items;
    int m_path, m_index;
};

} // namespace

void nnReplaceListNames(Forms::ListView *list, const NameTable &table, bool urlFlag, int pathColumn, int indexColumn,
                        const NamesProgress &progress)
{
    if (list->ListItems().Count() == 0)
        return;
    auto statusText = [&](int panel, const QString &text) {
        // Panels count from 1; a status bar with fewer panels just shows less.
        if (progress.status && progress.status->Panels().Count() >= panel)
            progress.status->Panels().Item(panel)->setText(text);
    };
    if (!table.isEmpty()) {
        if (progress.bar) {
            progress.bar->setMax(100);
            progress.bar->setMin(0);
            progress.bar->show();
        }
        statusText(2, QString());
        statusText(1, QStringLiteral("Замена имён"));
    }
    ItemRows rows(list, pathColumn, indexColumn);
    // The renamed rows reach the list's views as one change; the bar and the percentage are
    // drawn when the whole percentage changes (a bar repaints itself at each new value).
    Forms::ListView::ChangeBatch changes(list);
    // No real percentage is -1, so the first report is drawn even at 0%.
    int shown = -1;
    PanelNames::ReplaceNames(rows, table, urlFlag, [&](int done, int count) {
        if (count == 0)
            return;
        // The product is taken in 64 bits, since 30000000 * 100 would overflow an int. With 300
        // rows, rows 3 to 5 all give 1, and only the first of them redraws.
        const int percent = int(qint64(done) * 100 / count);
        if (percent == shown)
            return;
        shown = percent;
        if (progress.bar)
            progress.bar->setValue(double(done) * 100 / count);
        statusText(3, QString::number(percent) + QStringLiteral("%"));
    });
    if (progress.bar)
        progress.bar->hide();
    statusText(1, QStringLiteral("Замена имён завершена"));
}

void EqualizeIconLists(Forms::ListView *listView, bool smallEverywhere)
{
    if (smallEverywhere)
        listView->setIcons(listView->SmallIcons());
    else
        listView->setSmallIcons(listView->Icons());
    // The item keys follow the image list just shared, so both views find the same picture under
    // the same key.
    for (Forms::ListItem *item : listView->ListItems()) {
        if (smallEverywhere)
            item->setIcon(item->SmallIcon());
        else
            item->setSmallIcon(item->Icon());
    }
}

bool IsFormLoaded(const QString &name)
{
    // Only top-level windows are searched, and a hidden one counts as long as it is loaded.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *f = qobject_cast<Forms::Form *>(w);
        if (f && f->Loaded() && f->Name() == name)
            return true;
    }
    return false;
}

bool IconFromLibrary(const QString &appPath, qint32 number, int size, QImage &picture)
{
    const QString library = cQuenta::instance().PathAndSlash(appPath) + QStringLiteral("Tovrel.icl");
    // The file check needs the system's form of the path, while the extraction gets the shell's
    // form.
    if (!QFileInfo(WinPath::toNative(library)).isFile())
        return false;
    return cQuenta::instance().Icon_Extract2(library, picture, IconSize(size), number, false, true);
}
