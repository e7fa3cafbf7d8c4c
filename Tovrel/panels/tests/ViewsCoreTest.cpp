// The panels' order of rows, the icon keys of one file with the extension cache, and the view
// modes with their settings keys, without windows.

#include "Tovrel/panels/PanelIcons.h"
#include "Tovrel/panels/PanelSort.h"
#include "Tovrel/panels/PanelViews.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <limits>
#include <gtest/gtest.h>

namespace {

using PanelSort::Row;

QStringList sortedTexts(const QList<Row> &rows, int column, int order)
{
    QStringList out;
    for (int i : PanelSort::order(rows, column, order))
        out << rows[i].text;
    return out;
}

// A panel's rows in listing order: files, kinds and navigation rows mixed.
QList<Row> mixedRows()
{
    return {
        {"Any_File", "b", "txt", "10", "02.01.2024 10:00:00"},
        {"Work", "Сборка", " Рабочий каталог", "", ""},
        {"CloseFold", "Яблоки", "", "", "01.01.2020"},
        {"Any_File?h", "A", "doc", "9", "03.01.2024"},
        {"DirUp", "..", "", "", ""},
        {"Package", "Пакет", " Список", "", ""},
        {"CloseFoldHidden", "арбуз", "", "", "05.05.2021"},
        {"PTree", ". ..", "", "", ""},
        {"Relative", "Родня", " Родственный Проект", "", ""},
        {"Root", ".", "", "", ""},
        {"Any_File", "c", "bmp", "1 000", "01.01.2024 09:59:59"},
    };
}

TEST(ViewsSort, KindsComeFirstInTheirOrderWhateverTheDirection)
{
    for (int order : {0, 1}) {
        const QStringList texts = sortedTexts(mixedRows(), PanelSort::ByName, order);
        ASSERT_EQ(texts.size(), 11);
        EXPECT_EQ(texts.mid(0, 3), (QStringList{".", ". ..", ".."})) << order;
        EXPECT_EQ(texts.mid(5, 3), (QStringList{"Сборка", "Родня", "Пакет"})) << order;
    }
    // Folders by name inside their group, "а" before "Я" without regard to case.
    EXPECT_EQ(sortedTexts(mixedRows(), PanelSort::ByName, 0).mid(3, 2), (QStringList{"арбуз", "Яблоки"}));
    EXPECT_EQ(sortedTexts(mixedRows(), PanelSort::ByName, 1).mid(3, 2), (QStringList{"Яблоки", "арбуз"}));
}

TEST(ViewsSort, EachColumnBothWays)
{
    struct Case {
        int column, order;
        QStringList files;  // the file rows at the end, after the eight kind rows
    } cases[] = {
        {PanelSort::ByName, 0, {"A", "b", "c"}},
        {PanelSort::ByName, 1, {"c", "b", "A"}},
        {PanelSort::ByType, 1, {"b", "A", "c"}},        // txt, doc, bmp
        {PanelSort::BySize, 0, {"A", "b", "c"}},        // 9 < 10 < 1 000
        {PanelSort::BySize, 1, {"c", "b", "A"}},
        {PanelSort::ByDate, 0, {"A", "c", "b"}},        // 03.01 (no time: zero) < 01.01 09:59:59 < 02.01 10:00
        {PanelSort::ByDate, 1, {"b", "c", "A"}},
    };
    for (const Case &c : cases) {
        const QStringList texts = sortedTexts(mixedRows(), c.column, c.order);
        EXPECT_EQ(texts.mid(0, 3), (QStringList{".", ". ..", ".."})) << c.column << c.order;
        EXPECT_EQ(texts.mid(8), c.files) << c.column << c.order;
    }
    // The type column ascending is the list's text order of that column, no kind groups:
    // empty types first (by name), then the blank-led captions, then the extensions.
    QStringList byType;
    const QList<Row> mixed = mixedRows();
    for (int i : PanelSort::textOrder(mixed, 0))
        byType << mixed[i].text;
    EXPECT_EQ(byType.first(), QStringLiteral("."));
    EXPECT_EQ(byType.mid(8), (QStringList{"c", "A", "b"}));
    EXPECT_EQ(byType.indexOf(QStringLiteral("арбуз")) < byType.indexOf(QStringLiteral("Яблоки")), true);
    // With the names' column descending, rows of one type stand by name the other way round.
    QStringList byTypeNamesDown;
    for (int i : PanelSort::textOrder(mixed, 1))
        byTypeNamesDown << mixed[i].text;
    EXPECT_EQ(byTypeNamesDown.indexOf(QStringLiteral("арбуз")) > byTypeNamesDown.indexOf(QStringLiteral("Яблоки")), true);
    // The panel's own sort by type ascending groups the kinds as every other column does.
    EXPECT_EQ(sortedTexts(mixedRows(), PanelSort::ByType, 0).mid(0, 3), (QStringList{".", ". ..", ".."}));
}

TEST(ViewsSort, SizesAndDatesAreValues)
{
    struct SizeCase {
        const char *text;
        qint64 value;
    } sizes[] = {
        {"", 0}, {"9", 9}, {"1 024", 1024}, {"3\u00a0221\u00a0225\u00a0472", 3221225472LL},
        {"4\u202f294\u202f967\u202f296", 4294967296LL}, {"12 КБ", 12}, {"x", 0},
        {"99999999999999999999", std::numeric_limits<qint64>::max()},
    };
    for (const SizeCase &c : sizes)
        EXPECT_EQ(PanelSort::sizeValue(QString::fromUtf8(c.text)), c.value) << c.text;

    // A date counts only with a time behind a blank; everything else is the zero date.
    const qint64 zero = PanelSort::dateValue(QStringLiteral("30.12.1899 0:00"));
    for (const char *text : {"", "no date", "01.01.2024", "10:00:00", "31.02.2024 10:00", "дата 10:00"})
        EXPECT_EQ(PanelSort::dateValue(QString::fromUtf8(text)), zero) << text;
    const auto date = [](const char *t) { return PanelSort::dateValue(QString::fromUtf8(t)); };
    EXPECT_LT(zero, date("01.01.1900 0:00"));
    EXPECT_LT(date("31.12.2023 23:59:59"), date("01.01.2024 0:00"));
    EXPECT_LT(date("01.01.2024 9:05:00"), date("01.01.2024 10:00:00"));
    EXPECT_EQ(date("01.01.2024 10:00"), date("01.01.2024 10:00:00"));
    EXPECT_EQ(date("2024-01-01T10:00:00"), date("01.01.2024 10:00:00"));
    EXPECT_EQ(date("01.01.2024 xx"), date("01.01.2024 0:00"));  // an unreadable time: midnight
}

// By type (descending, the sort that groups kinds) the way back to a mail pack and a closed
// folder without a type are placed by their names; other folders keep their types.
TEST(ViewsSort, TypeSortPlacesTheWayBackAndUntypedFoldersByName)
{
    const QList<Row> rows = {
        {"CloseFold", "м", "", "", ""},          {"CloseFold", "б", "Яблоки", "", ""},
        {"CloseFoldHidden", "ю", "", "", ""},    {"CloseFold", "я", "", "", ""},
        {"DirUp", "..", "", "", ""},             {"ReturnFolder", "Назад", "", "", ""},
        {"Any_File", "x", "", "", ""},           {"Any_File", "y", "txt", "", ""},
    };
    // Group 3: "Назад" by name, ".." by its empty type. Group 4: "б" by "Яблоки", "я" and "м"
    // by name, "ю" (hidden) by its empty type. Files by type.
    EXPECT_EQ(sortedTexts(rows, PanelSort::ByType, 1),
              (QStringList{"Назад", "..", "б", "я", "м", "ю", "y", "x"}));
}

// Files of 2 GB and more (sparse, nothing written) sort by their real sizes.
// A list long enough to be sorted in slices on several threads: folders before files, each by
// name both ways, rows of equal names in their listing order, the type sort without groups.
TEST(ViewsSort, ALongListIsInTheSameOrderAsAShortOne)
{
    constexpr int n = 180001;
    QList<Row> rows;
    std::vector<int> number;
    for (int i = 0; i < n; ++i) {
        const int k = int((qint64(i) * 7919) % n);  // every number once, out of order
        const bool folder = k % 10 == 0;
        const QString name = QStringLiteral("%1 имя").arg(k / 2, 6, 10, QLatin1Char('0'));  // each name twice
        rows.append({folder ? "CloseFold" : "Any_File", name, folder ? "" : (k % 3 ? "txt" : "Doc"), "", ""});
        number.push_back(k);
    }
    for (int order : {0, 1}) {
        const std::vector<int> idx = PanelSort::order(rows, PanelSort::ByName, order);
        ASSERT_EQ(idx.size(), size_t(n));
        std::vector<char> seen(size_t(n), 0);
        for (size_t p = 0; p < idx.size(); ++p) {
            ASSERT_FALSE(seen[size_t(idx[p])]);
            seen[size_t(idx[p])] = 1;
            if (p == 0)
                continue;
            const int a = idx[p - 1], b = idx[p];
            const bool folderA = number[size_t(a)] % 10 == 0, folderB = number[size_t(b)] % 10 == 0;
            ASSERT_TRUE(folderA || !folderB) << p;
            if (folderA != folderB)
                continue;
            const int nameA = number[size_t(a)] / 2, nameB = number[size_t(b)] / 2;
            if (nameA == nameB)
                ASSERT_LT(a, b) << p;
            else
                ASSERT_EQ(nameA < nameB, order == 0) << p;
        }
    }
    const std::vector<int> byType = PanelSort::textOrder(rows, 0);
    for (size_t p = 1; p < byType.size(); ++p) {
        const Row &a = rows[byType[p - 1]], &b = rows[byType[p]];
        const int c = QString::compare(a.type, b.type, Qt::CaseInsensitive);
        ASSERT_LE(c, 0) << p;
        if (c == 0)
            ASSERT_TRUE(a.text < b.text || (a.text == b.text && byType[p - 1] < byType[p])) << p;
    }
}

TEST(ViewsSort, SizesBeyondThirtyTwoBits)
{
    const QString dir = TestEnv::makeDir(QStringLiteral("big"));
    QList<Row> rows;
    for (const auto &[name, bytes] : {std::pair{"three", 3'000'000'000LL}, std::pair{"two", 2'200'000'000LL},
                                      std::pair{"five", 5'000'000'000LL}, std::pair{"small", 4096LL}}) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(bytes));
        f.close();
        const qint64 size = QFileInfo(f.fileName()).size();
        ASSERT_EQ(size, bytes);
        rows.append({"Any_File", QString::fromLatin1(name), "", QLocale(QLocale::Russian).toString(size), ""});
    }
    EXPECT_EQ(sortedTexts(rows, PanelSort::BySize, 0), (QStringList{"small", "two", "three", "five"}));
    EXPECT_EQ(sortedTexts(rows, PanelSort::BySize, 1), (QStringList{"five", "three", "two", "small"}));
}

// ---- The icon of one file ----

struct FakeLists {
    QHash<QString, QImage> panel, cache;
    QStringList reads;
    QSet<QString> onDisk;
    PanelIcons::Store store()
    {
        PanelIcons::Store s;
        s.panelHas = [this](const QString &k) { return panel.contains(k); };
        s.cacheImage = [this](const QString &k) { return cache.value(k); };
        s.addPanel = [this](const QString &k, const QImage &i) { panel.insert(k, i); };
        s.addCache = [this](const QString &k, const QImage &i) { cache.insert(k, i); };
        s.extract = [this](const QString &path, bool) {
            reads << path;
            QImage img;
            if (onDisk.contains(path)) {
                img = QImage(4, 4, QImage::Format_ARGB32);
                img.fill(Qt::red);
            }
            return img;
        };
        return s;
    }
};

TEST(ViewsIcons, OneImagePerExtensionReadOnceAndKeptInTheCache)
{
    FakeLists l;
    l.onDisk = {"C:\\p\\report.doc", "C:\\p\\notes.doc", "C:\\p\\old.doc"};
    const PanelIcons::Store s = l.store();
    const QString doc = PanelIcons::resolve("C:\\p\\report.doc", "doc", false, s);
    EXPECT_EQ(PanelIcons::resolve("C:\\p\\notes.doc", "doc", false, s), doc);
    EXPECT_EQ(l.reads, QStringList{"C:\\p\\report.doc"});
    // A hidden file has its own image under another key.
    const QString hidden = PanelIcons::resolve("C:\\p\\old.doc", "doc", true, s);
    EXPECT_NE(hidden, doc);
    EXPECT_EQ(l.reads.size(), 2);
    // The next listing empties the panel list; the image comes back from the cache unread.
    l.panel.clear();
    EXPECT_EQ(PanelIcons::resolve("C:\\p\\gone.doc", "doc", false, s), doc);
    EXPECT_TRUE(l.panel.contains(doc));
    EXPECT_EQ(l.reads.size(), 2);
    // No icon to be had: the generic key with the hidden suffix.
    EXPECT_EQ(PanelIcons::resolve("C:\\p\\x.zzz", "zzz", false, s), PanelIcons::AnyFile);
    EXPECT_EQ(PanelIcons::resolve("C:\\p\\y.zzz", "zzz", true, s), PanelIcons::AnyFileHidden);
    EXPECT_EQ(PanelIcons::resolve(QString(), "qqq", false, s), PanelIcons::AnyFile);
}

TEST(ViewsIcons, FilesWithTheirOwnIconGetKeysThatNeverCollide)
{
    FakeLists l;
    // The same name in two folders, and names that look like numbers or kind keys.
    l.onDisk = {"C:\\a\\setup.exe", "C:\\b\\setup.exe", "C:\\a\\readme", "C:\\a\\001", "C:\\a\\CloseFold",
                "C:\\a\\x.desktop", "C:\\a\\Any_File"};
    const PanelIcons::Store s = l.store();
    QSet<QString> keys;
    for (const auto &[path, ext] : {std::pair{"C:\\a\\setup.exe", "exe"}, std::pair{"C:\\b\\setup.exe", "exe"},
                                    std::pair{"C:\\a\\readme", ""}, std::pair{"C:\\a\\001", ""},
                                    std::pair{"C:\\a\\CloseFold", ""}, std::pair{"C:\\a\\x.desktop", "desktop"},
                                    std::pair{"C:\\a\\Any_File", ""}}) {
        const QString key = PanelIcons::resolve(path, ext, false, s);
        EXPECT_TRUE(PanelIcons::isFileImageKey(key)) << path;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 7);
    EXPECT_EQ(l.cache.size(), 0);  // files with their own icon stay out of the cache
    // An extension named like a number or a file kind is no per-file key.
    EXPECT_NE(PanelIcons::extensionKey("001", false), PanelIcons::fileKey("001", false));
    EXPECT_NE(PanelIcons::extensionKey("doc", true), PanelIcons::extensionKey("doc", false));
    // The type column's text of a file without extension reads as no extension.
    EXPECT_EQ(PanelIcons::extensionOfType(PanelIcons::NoExtension), QString());
    EXPECT_EQ(PanelIcons::extensionOfType(QStringLiteral("Doc")), QStringLiteral("Doc"));
    EXPECT_TRUE(PanelIcons::isPerFileKind(QStringLiteral("LNK")));
    EXPECT_FALSE(PanelIcons::isPerFileKind(QStringLiteral("doc")));
}

// ---- View modes ----

TEST(ViewsModes, WhatEachCommandDoes)
{
    using PanelViews::Equalize;
    using PanelViews::Mode;
    struct Case {
        Mode mode;
        int view, largeOnly;
        bool needsListing;
        int newView, newLargeOnly;
        bool relist;
        Equalize equalize;
        bool fillInfo;
    } cases[] = {
        // Large icons, then List 2 or Table 2: the lists are copied, nothing is listed.
        {Mode::List2, 0, 0, true, 2, 1, false, Equalize::SmallFromIcons, false},
        {Mode::Table2, 0, 0, true, 3, 1, false, Equalize::SmallFromIcons, true},
        // List 2 or Table 2 back to Large icons: copied back.
        {Mode::LargeIcons, 2, 1, true, 0, 0, false, Equalize::IconsFromSmall, false},
        {Mode::LargeIcons, 3, 1, true, 0, 0, false, Equalize::IconsFromSmall, false},
        {Mode::LargeIcons, 1, 1, false, 0, 0, true, Equalize::None, false},
        {Mode::LargeIcons, 2, 0, false, 0, 0, false, Equalize::None, false},
        {Mode::LargeIcons, 2, 0, true, 0, 0, true, Equalize::None, false},
        // Small icons, List and Table: listed again when large-only mode ends, else when the
        // listing must change.
        {Mode::SmallIcons, 2, 1, false, 1, 0, true, Equalize::None, false},
        {Mode::List, 1, 0, false, 2, 0, false, Equalize::None, false},
        {Mode::List, 1, 0, true, 2, 0, true, Equalize::None, false},
        {Mode::Table, 1, 0, false, 3, 0, false, Equalize::None, true},
        {Mode::Table, 3, 0, false, 3, 0, false, Equalize::None, false},
        {Mode::Table, 2, 1, false, 3, 0, true, Equalize::None, false},
        // List 2 or Table 2 from a small view: listed again with the large icons.
        {Mode::Table2, 2, 0, false, 3, 1, true, Equalize::None, false},
        // Already large-only: nothing listed, the view is set again.
        {Mode::List2, 2, 1, true, 2, 1, false, Equalize::None, false},
        {Mode::Table2, 2, 1, true, 3, 1, false, Equalize::None, true},
    };
    for (const Case &c : cases) {
        const auto s = PanelViews::decide(c.mode, c.view, c.largeOnly, [&](int, int) { return c.needsListing; });
        const auto name = PanelViews::menuName(c.mode).toStdString() + " from " + std::to_string(c.view);
        EXPECT_EQ(s.view, c.newView) << name;
        EXPECT_EQ(s.largeIconOnly, c.newLargeOnly) << name;
        EXPECT_EQ(s.relist, c.relist) << name;
        EXPECT_EQ(s.equalize, c.equalize) << name;
        EXPECT_EQ(s.fillInfo, c.fillInfo) << name;
    }
}

TEST(ViewsModes, MarkedModeAndKeysWrittenOnChange)
{
    using PanelViews::Mode;
    Mode m{};
    const std::tuple<int, int, Mode> marks[] = {
        {0, 1, Mode::LargeIcons}, {1, 1, Mode::SmallIcons}, {2, 0, Mode::List},
        {2, 1, Mode::List2},      {3, 0, Mode::Table},      {3, 2, Mode::Table2},
    };
    for (const auto &[view, large, mode] : marks) {
        ASSERT_TRUE(PanelViews::markedMode(view, large, m));
        EXPECT_EQ(m, mode) << view << large;
    }
    EXPECT_FALSE(PanelViews::markedMode(7, 0, m));

    QStringList writes;
    auto write = [&](const QString &section, const QString &key, const QString &value) {
        writes << section + QLatin1Char('\\') + key + QLatin1Char('=') + value;
    };
    PanelViews::Keys k;
    k.View = 3;
    k.LargeIconOnly = 1;
    k.Widths = {3000, 1234.5, 1440, 2000};
    const QStringList all{"RightWindow\\View=3", "RightWindow\\LargeIconOnly=1", "RightWindow\\SortKey=1",
                          "RightWindow\\SortOrder=0", "RightWindow\\textBackground=0",
                          "RightWindow\\Width1=3000", "RightWindow\\Width2=1234.5",
                          "RightWindow\\Width3=1440", "RightWindow\\Width4=2000"};
    PanelViews::writeKeys(QStringLiteral("RightWindow"), k, write);
    EXPECT_EQ(writes, all);
    // Every write writes all nine keys again, changed or not.
    writes.clear();
    PanelViews::writeKeys(QStringLiteral("RightWindow"), k, write);
    EXPECT_EQ(writes, all);
}

} // namespace
