// Showing one archive folder of ArcFileTable in a list view or a tree view.

#include "Druve/ArcFileTable.h"
#include "Druve/ArcSortKey.h"
#include "Druve/QuentaShim.h"

#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"

using namespace QuentaShim;

namespace {

const QString kFolderKey = QStringLiteral("CloseFold");
const QString kNoExtension = QStringLiteral(" ?файл без расширения");

inline bool isSep(QChar c) { return c == u'\\' || c == u'/'; }

// A date as the list shows it: the general date form; a file's zero date as midnight.
QString dateText(double date)
{
    // The last date and its text are kept, one pair per thread, so a run of entries with the same
    // date is formatted only once.
    static thread_local double lastDate = -1;
    static thread_local QString lastText;
    if (date == lastDate)
        return lastText;
    lastDate = date;
    if (date == 0)
        lastText = Vb::FormatDate(Vb::FromVbDate(0), QStringLiteral("Long Time"));
    else
        lastText = Vb::FormatDate(Vb::FromVbDate(date), QStringLiteral("General Date"));
    return lastText;
}

// total must be at least 1; both display loops pass n - start + 1 while i <= n, which ensures it.
// Halves round to even, so 1 of 8 (12.5) gives 12 and 3 of 8 (37.5) gives 38. The clamp comes
// before the narrowing cast.
quint8 percentOf(qint64 done, qint64 total)
{
    const double p = Vb::RoundHalfEven(100.0 * double(done) / double(total));
    return static_cast<quint8>(p < 0 ? 0 : p > 255 ? 255 : p);
}

} // namespace

// The folder test comes first, so a folder keeps its own key whatever ext holds. Otherwise ext
// alone decides, in either letter case: "EXE" gives "ComExe", an empty ext "Any_File".
QString ArcFileTable::GenericIconKey(const QString &ext, const QString &key)
{
    if (key == kFolderKey)
        return kFolderKey;
    if (ext.toLower() == u"exe")
        return QStringLiteral("ComExe");
    return QStringLiteral("Any_File");
}

// BindViewControl leaves at most one of the two pointers set; with neither set the call raises an
// error.
void ArcFileTable::CurrentDir(QString &aPath)
{
    if (m_list)
        lvwCurrentDir(aPath);
    else if (m_tree)
        tvwCurrentDir(aPath);
    else
        Vb::raise(Vb::errObjectNotSet);
}

// Makes path the current folder and returns the table index where the scan for its members begins.
// That index is 0 for an empty table, so callers raise it to 1.
int ArcFileTable::commonStart(QString &path)
{
    setPointer(true);
    emit Busy(true);
    emit StatusTextChange(QStringLiteral("Выдача на экран объектов внутри архива"));
    const QString requested = path;
    // Must run before m_aPath is overwritten below. A folder that sorts at or after the one shown
    // last is searched for from m_scanStart on; an earlier one needs the search to restart at 1.
    const int direction = ArcSortKey::compare(requested.toUtf8(), m_aPath.toUtf8()) < 0 ? -1 : 1;
    QString folder = requested;
    if (!folder.isEmpty() && isSep(folder.back())) {
        folder.chop(1);
        path = folder;
    }
    m_aPath = folder;
    const int n = EntryCount();
    int lo = 1;
    if (direction == 1)
        lo = std::max(1, m_scanStart);
    else
        m_scanStart = 1;
    // Without an exact match FindPathIndex returns a neighbouring index, so start is only a place
    // to begin and no proof that the folder exists.
    const int start = FindPathIndex(folder, lo, n);
    m_scanStart = start;
    return start;
}

void ArcFileTable::lvwCurrentDir(QString &path)
{
    const int start0 = commonStart(path);
    const QString folder = m_aPath;
    const QString folderSlashed = SlashReverse(folder, false);
    const int n = EntryCount();
    int folders = 0, files = 0, p = 1;

    m_list->clearItems();
    // Sub-items are set by position p, so sorting stays off until the last one is in place.
    m_list->setSorted(false);
    ArcImageList *large = m_list->icons();
    ArcImageList *small = m_list->smallIcons();
    if (!large || !small)
        Vb::raise(Vb::errObjectNotSet);
    m_list->setIcons(nullptr);
    m_list->setSmallIcons(nullptr);
    // Counting down keeps the indexes of the images still to be visited: with 5 predefined images
    // out of 8, it removes 8, 7 and 6.
    for (int k = large->count(); k > m_preDefinedIconsCount && k >= 1; --k)
        large->remove(k);
    for (int k = small->count(); k > m_preDefinedIconsCount && k >= 1; --k)
        small->remove(k);
    m_list->setSmallIcons(small);
    m_list->setIcons(large);
    const bool largeView = m_list->viewMode() == ArcListView::LargeIcons;
    m_list->setSorted(false);
    m_list->addItem(QStringLiteral("."), QStringLiteral("Root"), QStringLiteral("Root"));
    m_list->addItem(QStringLiteral(".."), QStringLiteral("DirUp"), QStringLiteral("DirUp"));

    if (n > 0) {
        const int start = std::max(1, start0);
        bool found = false;
        // Only the image list of the current view mode decides whether an extension has an icon of
        // its own.
        ArcImageList *lookup = largeView ? large : small;
        for (int i = start; i <= n;) {
            int next = i;
            const ArcEntry e = m_members.entry(i);
            if (ComparePath(ParDir(e.FullPath), folder) == 0) {
                found = true;
                const QString own = NamePart(e.FullPath, e.NameStart);
                QString text, ext, date;
                qint64 size;
                if (e.IconKey != kFolderKey) {
                    text = file_name(own);
                    ext = Ext_file(own);
                    size = e.Size;
                    date = dateText(e.FileDate);
                    ++files;
                } else {
                    text = own;
                    // next receives the index behind the folder's contents, and the loop jumps
                    // there: a folder at 5 with files at 6 to 9 continues at 10. If no file was
                    // found, or the contents reach the end of the table, next stays at i and the
                    // loop takes a single step.
                    size = FolderSize(e.FullPath, i, next);
                    date = e.FileDate == 0 ? QString() : dateText(e.FileDate);
                    ++folders;
                }
                ++p;
                // ext stays empty for a folder, so a folder is never keyed and gets its icons from
                // GenericIconKey.
                const bool keyed = !ext.isEmpty() && lookup->contains(ext);
                QString icon, smallIcon;
                if (keyed && largeView) {
                    icon = ext;
                    smallIcon = GenericIconKey(ext, e.SmallIconKey);
                } else if (keyed) {
                    icon = GenericIconKey(ext, e.IconKey);
                    smallIcon = ext;
                } else {
                    icon = GenericIconKey(ext, e.IconKey);
                    smallIcon = GenericIconKey(ext, e.SmallIconKey);
                }
                bool inserted = true;
                try {
                    m_list->insertItem(p, text, icon, smallIcon);
                } catch (const Vb::VbError &) {
                    // The item is left out; its sub-items go nowhere.
                    inserted = false;
                    // Takes back the increment, so that p again matches the last item inserted.
                    --p;
                }
                if (inserted) {
                    if (icon != kFolderKey && smallIcon != kFolderKey)
                        m_list->setSubItem(p, 1, ext.isEmpty() ? kNoExtension : ext);
                    m_list->setSubItem(p, 2, Vb::FormatNumber(double(size), QStringLiteral("#,##0")));
                    m_list->setSubItem(p, 3, date);
                    m_list->setSubItem(p, 4, e.Attributes);
                }
            } else if (found && !Vb::TextStartsWith(SlashReverse(e.FullPath, false), folderSlashed)) {
                // The table is sorted, so once a member has been found, the first path without the
                // folder's prefix ends the run. Before that, entries that do not match are merely
                // stepped over.
                emit ProgressChange(100, 0, 100);
                break;
            }
            // Progress counts from start, not from 1: with start 11 and n 20, entry 15 reports 5
            // of 10, or 50.
            emit ProgressChange(percentOf(i - start + 1, n - start + 1), 0, 100);
            ++i;
            if (next > i)
                i = next;
        }
    }

    emit HideProgressbar();
    m_list->setSorted(true);
    m_list->refresh();
    emit ToolTipTextChange(QStringLiteral("Папок: ") + QString::number(folders) + QStringLiteral("   Файлов: ")
                           + QString::number(files));
    emit StatusTextChange(QStringLiteral("Извлечение иконок из файлов"));
    setPointer(false);
    emit Busy(false);
    // Pending events run here, after the busy state has ended and before the handler gets the
    // filled list.
    Vb::DoEvents();
    if (m_listFilled)
        m_listFilled(m_list);
    const int mode = m_list->viewMode();
    if (mode == ArcListView::List || mode == ArcListView::Report)
        m_list->fitFirstColumn();
    emit StatusTextChange(m_ftitle + u'\\' + m_aPath);
}

// Adds only the direct subfolders of path, as children of the node selected in the tree; files
// count towards progress but add nothing. With entries in the table, a node must be selected or
// the call raises an error.
void ArcFileTable::tvwCurrentDir(QString &path)
{
    const int start0 = commonStart(path);
    const QString folder = m_aPath;
    const QString folderSlashed = SlashReverse(folder, false);
    const int n = EntryCount();
    if (n > 0) {
        const int parent = m_tree->selectedNode();
        if (parent == 0)
            Vb::raise(Vb::errObjectNotSet);
        const int start = std::max(1, start0);
        bool found = false;
        for (int i = start; i <= n; ++i) {
            const ArcEntry e = m_members.entry(i);
            if (ComparePath(ParDir(e.FullPath), folder) == 0) {
                found = true;
                if (e.IconKey == kFolderKey)
                    m_tree->addChild(parent, NamePart(e.FullPath, e.NameStart), kFolderKey, kFolderKey);
            } else if (found && Vb::InStr(SlashReverse(e.FullPath, false), folderSlashed, Vb::vbTextCompare) == 0) {
                return;
            }
            emit ProgressChange(percentOf(i - start + 1, n - start + 1), 0, 100);
        }
    }
    emit HideProgressbar();
}
