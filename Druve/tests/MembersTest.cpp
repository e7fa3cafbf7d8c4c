// The entry table itself: tables of many runs against a plain stable sort, every field through
// the coding of paths, sizes and stamps, and changes after the table was read.

#include "Druve/ArcMembers.h"
#include "Druve/ArcSortKey.h"

#include <QList>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Member {
    QByteArray path;
    qint64 size;
    quint32 stamp;
    ArcMembers::Stamp kind;
    ArcMembers::Icon icon;
    int attributes;
};

// Paths that share long prefixes and tails, with letter case and Cyrillic names that make equal
// keys, long names and long common tails; sizes and stamps of every width, repeated.
std::vector<Member> scattered(int n, quint32 seed)
{
    QRandomGenerator rng(seed);
    const QList<QByteArray> names = {"doc", "Doc", "DOC", "документ", "Документ", "ёлка", "елка", "a",
                                     QByteArray(300, 'n'), "x-report-final-version"};
    const QList<QByteArray> tails = {".txt", ".TXT", "", "-копия.docx", "/", "\\", ".tar.gz-backup-copy"};
    std::vector<Member> members;
    members.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        QByteArray path = "folder" + QByteArray::number(rng.bounded(40)) + (rng.bounded(2) ? "/" : "\\");
        if (rng.bounded(3) == 0)
            path += "sub" + QByteArray::number(rng.bounded(5)) + '/';
        path += names[int(rng.bounded(names.size()))] + QByteArray::number(rng.bounded(3000))
                + tails[int(rng.bounded(tails.size()))];
        static const qint64 sizes[] = {0, 1, 127, 128, 70000, -5, qint64(1) << 40, (qint64(1) << 62) + 3};
        const auto kind = ArcMembers::Stamp(rng.bounded(3));  // no date, DOS stamp, Unix time
        members.push_back({path, sizes[rng.bounded(8)], kind == ArcMembers::NoDate ? 0 : 0x5A8B6000u + rng.bounded(4) * 77777u,
                           kind, ArcMembers::Icon(1 + rng.bounded(3)),
                           rng.bounded(5) == 0 ? ArcMembers::NoAttributes : int(rng.bounded(16))});
    }
    return members;
}

void fill(ArcMembers &t, const std::vector<Member> &members)
{
    for (const Member &m : members) {
        if (ArcSortKey::isAscii(m.path.constData(), m.path.size()))
            t.appendAscii(m.path.constData(), m.path.size(), m.size, m.stamp, m.kind, m.icon, m.attributes);
        else
            t.append(QString::fromUtf8(m.path), m.size, m.stamp, m.kind, m.icon, m.attributes);
    }
}

std::vector<Member> stableSorted(std::vector<Member> members)
{
    std::stable_sort(members.begin(), members.end(), [](const Member &a, const Member &b) {
        return ArcSortKey::compare(a.path, b.path) < 0;
    });
    return members;
}

// The table holds the members in this order, every field as given.
void expectTable(const ArcMembers &t, const std::vector<Member> &want)
{
    ASSERT_EQ(t.count(), int(want.size()));
    ArcMembers dates;  // the dates of the stamps, read through a table of one entry
    for (int i = 1; i <= t.count(); ++i) {
        const Member &m = want[size_t(i - 1)];
        ASSERT_EQ(QByteArray(t.pathBytes(i), t.pathLength(i)), m.path) << i;
        ASSERT_EQ(t.size(i), m.size) << i;
        ASSERT_EQ(t.icon(i), m.icon) << i;
        ASSERT_EQ(t.attributes(i).isEmpty(), m.attributes == ArcMembers::NoAttributes) << i;
        dates.truncate();
        dates.appendAscii("x", 1, 0, m.stamp, m.kind, m.icon, m.attributes);
        ASSERT_EQ(t.fileDate(i), dates.fileDate(1)) << i;
        ASSERT_EQ(t.attributes(i), dates.attributes(1)) << i;
    }
}

} // namespace

TEST(EntryTable, ManyScatteredMembersSortAsAStableSortDoes)
{
    // Enough members for many runs and merges of runs; also the same members in order, in order
    // but for one, and a table that is read and then grows.
    const std::vector<Member> members = scattered(150000, 11);
    const std::vector<Member> sorted = stableSorted(members);
    {
        ArcMembers t;
        fill(t, members);
        t.sort();
        expectTable(t, sorted);
    }
    {
        ArcMembers t;
        fill(t, sorted);
        t.sort();
        expectTable(t, sorted);
    }
    {
        std::vector<Member> almost = sorted;
        std::rotate(almost.begin() + 70000, almost.begin() + 70001, almost.begin() + 120000);
        ArcMembers t;
        fill(t, almost);
        t.sort();
        expectTable(t, sorted);
    }
    {
        ArcMembers t;
        const std::vector<Member> first(members.begin(), members.begin() + 20000);
        fill(t, first);
        t.sort();
        expectTable(t, stableSorted(first));
        fill(t, std::vector<Member>(members.begin() + 20000, members.end()));
        t.sort();
        expectTable(t, sorted);
    }
}

TEST(EntryTable, ChangesAfterTheTableWasRead)
{
    std::vector<Member> want = stableSorted(scattered(5000, 3));
    ArcMembers t;
    fill(t, want);
    t.sort();

    // Folder marks and cut separators, read back after other blocks were read.
    for (int i = 1; i <= t.count(); i += 97) {
        t.setFolder(i);
        want[size_t(i - 1)].icon = ArcMembers::Folder;
        if (t.pathLength(i) > 1) {
            t.chopPath(i);
            t.chopPath(i);
            want[size_t(i - 1)].path.chop(2);
        }
    }
    expectTable(t, want);

    // Made folders ahead of their entries: the shallowest first, without attributes, size 0,
    // dated as the entry.
    std::vector<quint16> made(size_t(t.count()), 0);
    std::vector<Member> withFolders;
    for (int i = 1; i <= t.count(); ++i) {
        const Member &m = want[size_t(i - 1)];
        QList<qsizetype> seps;
        for (qsizetype k = 0; k < m.path.size(); ++k)
            if (m.path[k] == '/' || m.path[k] == '\\')
                seps << k;
        if (i % 50 == 0 && !seps.isEmpty()) {
            made[size_t(i - 1)] = quint16(seps.size());
            for (qsizetype s : seps)
                withFolders.push_back({m.path.left(s), 0, m.stamp, m.kind, ArcMembers::Folder, ArcMembers::NoAttributes});
        }
        withFolders.push_back(m);
    }
    t.insertMadeFolders(made, int(withFolders.size() - want.size()));
    expectTable(t, withFolders);

}

TEST(EntryTable, AnEntryPutInPlaceAndSortedAgain)
{
    // An entry put in the middle, with a VB date, a key the readers never give and a size below
    // zero; then the table is sorted again, as a stable sort of its order then.
    const std::vector<Member> members = stableSorted(scattered(20000, 5));
    ArcMembers t;
    fill(t, members);
    t.sort();
    ArcEntry e;
    e.FullPath = QStringLiteral("Ёлка\\новая.txt");
    e.Size = -5;
    e.FileDate = 45000.75;
    e.IconKey = e.SmallIconKey = QStringLiteral("TextFile");
    e.Attributes = QStringLiteral("ar  ");
    const int at = t.count() / 2;
    t.insert(at, e);
    auto check = [&](int i) {
        const ArcEntry got = t.entry(i);
        EXPECT_EQ(got.FullPath, e.FullPath);
        EXPECT_EQ(got.Size, -5);
        EXPECT_EQ(got.FileDate, 45000.75);
        EXPECT_EQ(got.IconKey, "TextFile");
        EXPECT_EQ(got.Attributes, "ar  ");
    };
    check(at);
    EXPECT_EQ(QByteArray(t.pathBytes(at + 1), t.pathLength(at + 1)), members[size_t(at - 1)].path);
    std::vector<QByteArray> paths;
    for (int i = 1; i <= t.count(); ++i)
        paths.emplace_back(t.pathBytes(i), t.pathLength(i));
    std::stable_sort(paths.begin(), paths.end(), [](const QByteArray &a, const QByteArray &b) {
        return ArcSortKey::compare(a, b) < 0;
    });
    t.sort();
    ASSERT_EQ(t.count(), int(paths.size()));
    for (int i = 1; i <= t.count(); ++i) {
        ASSERT_EQ(QByteArray(t.pathBytes(i), t.pathLength(i)), paths[size_t(i - 1)]) << i;
        if (t.path(i) == e.FullPath)
            check(i);
    }
}

TEST(EntryTable, KeysCompareAlikeWhereverCharactersStandAgainstWordEdges)
{
    // Equal leading bytes are skipped a word at a time: a character of two to four bytes that
    // straddles a word edge must still be read whole, at every shift.
    const struct {
        const char *a, *b;
        int want;
    } cases[] = {{"ж", "з", -1}, {"жа", "Жа", 0}, {"ёлка", "елка", 1}, {"€1", "€2", -1}, {"😀a", "😀B", -1},
                 {"документ", "ДОКУМЕНТЫ", -1}, {"a/ж", "a\\Ж", 0}};
    for (const auto &c : cases)
        for (int shift = 0; shift <= 17; ++shift) {
            const QByteArray pad(shift, 'x');
            EXPECT_EQ(ArcSortKey::compare(pad + c.a, pad + c.b), c.want) << c.a << " " << c.b << " " << shift;
            EXPECT_EQ(ArcSortKey::compare(pad + c.b, pad + c.a), -c.want) << c.a << " " << c.b << " " << shift;
        }
}
