#include "Quenta/windows/Lvwscroll.h"

#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Forms/TextWidths.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <memory>
#include <thread>

namespace {
constexpr int kPadding = 48;

qint64 g_measured = 0;

// The widths of column 0's texts of one list view, kept until the list view's font changes.
// Any change of the model's rows marks the entry stale; a stale entry is checked once against
// the rows and is then current again. Plain texts are summed from their characters' advances
// (nothing kept per text); the others are shaped once and kept. The widest plain texts are
// shaped too, once each: should one differ from its sum, the font's texts are all shaped.
struct WidthEntry {
    QPointer<Forms::ListView> list;
    QHash<QString, int> widthOf;  // of the texts shaped
    std::unique_ptr<Forms::TextWidths> plain;
    bool plainHolds = true;
    QString font;
    int widest = 0;
    int count = -1;
    bool stale = true;
    std::vector<QMetaObject::Connection> links;
    ~WidthEntry()
    {
        for (const auto &c : links)
            QObject::disconnect(c);
    }
};

QHash<const Forms::ListView *, std::shared_ptr<WidthEntry>> &widthEntries()
{
    static QHash<const Forms::ListView *, std::shared_ptr<WidthEntry>> entries;
    return entries;
}

WidthEntry &widthEntryOf(Forms::ListView *list)
{
    auto &entries = widthEntries();
    auto it = entries.find(list);
    if (it != entries.end() && it.value()->list == list)
        return *it.value();
    auto e = std::make_shared<WidthEntry>();
    e->list = list;
    WidthEntry *raw = e.get();
    const auto mark = [raw] { raw->stale = true; };
    QAbstractItemModel *m = list->model();
    e->links = {
        QObject::connect(m, &QAbstractItemModel::rowsInserted, m, mark),
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, m, mark),
        QObject::connect(m, &QAbstractItemModel::modelReset, m, mark),
        QObject::connect(m, &QAbstractItemModel::dataChanged, m,
                         [raw](const QModelIndex &from) {
                             if (from.column() == 0)
                                 raw->stale = true;
                         }),
        QObject::connect(list, &QObject::destroyed, [list] { widthEntries().remove(list); }),
    };
    entries.insert(list, e);
    return *e;
}

// The plain texts checked against shaping at each new count of rows.
constexpr int kChecked = 8;

// The widest item text of column 0 in pixels.
int widestItemText(Forms::ListView *list)
{
    WidthEntry &e = widthEntryOf(list);
    const QFont listFont = list->currentView()->font();
    const QString font = listFont.key();
    if (font != e.font || !e.plain) {
        e.widthOf.clear();
        e.plain = std::make_unique<Forms::TextWidths>(listFont);
        e.plainHolds = true;
        e.font = font;
        e.stale = true;
    }
    auto &items = list->ListItems();
    const int n = items.Count();
    if (!e.stale && n == e.count)
        return e.widest;
    // Texts of rows gone are dropped once they outnumber the rows.
    if (e.widthOf.size() > 2 * qsizetype(n) + 64)
        e.widthOf.clear();
    int w = 0;
    QStringList unknown;
    // The widest plain texts, widest first (the earlier row first among equals), and the rows
    // of the other texts; a long list is summed on several threads, each with a font and
    // widths of its own (a font caches its engines per thread without a lock).
    using Top = std::vector<std::pair<int, int>>;  // width, row
    struct Share {
        Top top;
        std::vector<int> others;
    };
    Forms::ListViewModel *model = list->model();
    if (n > 0)
        items.Item(1);  // pending rows take their places first
    const auto sum = [&](Forms::TextWidths &plain, int from, int to, Share &share) {
        for (int i = from; i < to; ++i) {
            const QString text = model->itemAt(i - 1)->Text();
            const int pw = e.plainHolds ? plain.plainWidth(text) : -1;
            if (pw < 0) {
                share.others.push_back(i);
                continue;
            }
            Top &top = share.top;
            if (top.size() < size_t(kChecked) || pw > top.back().first) {
                auto at = std::upper_bound(top.begin(), top.end(), pw,
                                           [](int v, const std::pair<int, int> &t) { return v > t.first; });
                top.insert(at, {pw, i});
                if (top.size() > size_t(kChecked))
                    top.pop_back();
            }
        }
    };
    constexpr int kPerThread = 32768;
    const QString fontText = listFont.toString();
    const auto ownFont = [&fontText] {
        QFont f;
        f.fromString(fontText);
        return f;
    };
    int threads = std::clamp(n / kPerThread, 1, std::clamp(QThread::idealThreadCount(), 1, 8));
    if (threads > 1 && ownFont() != listFont)
        threads = 1;
    std::vector<Share> shares(static_cast<size_t>(threads));
    const int step = (n + threads - 1) / std::max(threads, 1);
    {
        std::vector<std::thread> workers;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back([&, t] {
                Forms::TextWidths plain(ownFont());
                sum(plain, 1 + t * step, std::min(n, (t + 1) * step) + 1, shares[size_t(t)]);
            });
        sum(*e.plain, 1, std::min(n, step) + 1, shares[0]);
        for (std::thread &worker : workers)
            worker.join();
    }
    Top top;
    for (const Share &share : shares) {
        top.insert(top.end(), share.top.begin(), share.top.end());
        for (const int i : share.others) {
            const QString text = model->itemAt(i - 1)->Text();
            auto known = e.widthOf.constFind(text);
            if (known != e.widthOf.constEnd())
                w = std::max(w, known.value());
            else
                unknown << text;
        }
    }
    std::sort(top.begin(), top.end(), [](const std::pair<int, int> &a, const std::pair<int, int> &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    if (top.size() > size_t(kChecked))
        top.resize(size_t(kChecked));
    std::vector<QString> topTexts;
    for (const auto &[pw, row] : top) {
        topTexts.push_back(items.Item(row)->Text());
        if (!e.widthOf.contains(topTexts.back()))
            unknown << topTexts.back();
    }
    // New texts are measured together (a large list on several threads).
    const std::vector<int> widths = list->StringWidths(unknown);
    e.widthOf.reserve(e.widthOf.size() + unknown.size());
    for (qsizetype i = 0; i < unknown.size(); ++i) {
        const auto known = e.widthOf.constFind(unknown.at(i));
        if (known != e.widthOf.constEnd())
            continue;  // a text the list holds twice
        ++g_measured;
        e.widthOf.insert(unknown.at(i), widths[size_t(i)]);
        w = std::max(w, widths[size_t(i)]);
    }
    for (size_t k = 0; k < top.size(); ++k) {
        if (e.widthOf.value(topTexts[k]) != top[k].first) {
            e.plainHolds = false;  // the font shapes more than pairs: measure every text
            e.stale = true;
            return widestItemText(list);
        }
        w = std::max(w, top[k].first);
    }
    e.widest = w;
    e.count = n;
    e.stale = false;
    return w;
}
} // namespace

qint64 Lvwscroll::textsMeasured() { return g_measured; }

Lvwscroll &Lvwscroll::instance()
{
    static Lvwscroll one;
    return one;
}

qint32 Lvwscroll::MaxItemWidth(Forms::ListView *ListView1)
{
    return MaxSubItemWidth(ListView1, 0);
}

qint32 Lvwscroll::MaxSubItemWidth(Forms::ListView *ListView1, qint32 SubItemNumber)
{
    int w = 0;
    try {
        if (SubItemNumber + 1 >= 1 && SubItemNumber + 1 <= ListView1->ColumnHeaders().Count())
            w = ListView1->StringWidth(ListView1->ColumnHeaders().Item(SubItemNumber + 1)->Text());
    } catch (const Vb::VbError &) {
        w = 0;
    }
    auto &items = ListView1->ListItems();
    const int n = items.Count();
    for (int i = 1; i <= n; ++i) {
        const Forms::ListItem *item = items.Item(i);
        const QString text = SubItemNumber == 0 ? item->Text() : item->SubItems(SubItemNumber);
        w = std::max(w, ListView1->StringWidth(text));
    }
    return w + kPadding;
}

void Lvwscroll::SetMaxColWidth(Forms::ListView *ListView1)
{
    const int view = ListView1->View();
    if (view != Forms::ListView::lvwList && view != Forms::ListView::lvwReport)
        return;
    int w = 0;
    try {
        if (ListView1->ColumnHeaders().Count() >= 1)
            w = ListView1->StringWidth(ListView1->ColumnHeaders().Item(1)->Text());
    } catch (const Vb::VbError &) {
        w = 0;
    }
    ListView1->SetColumnWidthPixels(0, std::max(w, widestItemText(ListView1)) + kPadding);
}

void Lvwscroll::SetMaxColWidthAll(Forms::ListView *ListView1)
{
    const int view = ListView1->View();
    if (view == Forms::ListView::lvwList) {
        ListView1->SetColumnWidthPixels(0, MaxItemWidth(ListView1));
    } else if (view == Forms::ListView::lvwReport) {
        const int columns = ListView1->ColumnHeaders().Count();
        for (int i = 0; i < columns; ++i)
            ListView1->SetColumnWidthPixels(i, MaxSubItemWidth(ListView1, i));
    }
}

void Lvwscroll::SetMaxSubItemWidth(Forms::ListView *ListView1, qint32 SubItemNumber)
{
    const int view = ListView1->View();
    if (view == Forms::ListView::lvwList)
        ListView1->SetColumnWidthPixels(0, MaxItemWidth(ListView1));
    else if (view == Forms::ListView::lvwReport)
        ListView1->SetColumnWidthPixels(SubItemNumber, MaxSubItemWidth(ListView1, SubItemNumber));
}

qint32 Lvwscroll::FindListitem(Forms::ListView *ListView1, const QString &strIcon, const QString &f_item,
                               const QVariant *tag)
{
    auto &items = ListView1->ListItems();
    const int count = items.Count();
    if (count == 0)
        return 0;
    int start = 1;
    for (;;) {
        Forms::ListItem *item = ListView1->FindItem(f_item, Forms::ListView::lvwText, start);
        if (!item)
            return 0;
        if (item->Icon() != strIcon || (tag && item->Tag() != *tag)) {
            start = item->Index() + 1;
            if (start > count)
                return 0;
            continue;
        }
        if (Forms::ListItem *old = ListView1->SelectedItem())
            old->setSelected(false);
        item->setSelected(true);
        ListView1->setSelectedItem(item);
        item->EnsureVisible();
        return item->Index();
    }
}
