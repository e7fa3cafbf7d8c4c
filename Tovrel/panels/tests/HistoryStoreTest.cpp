// The navigation history store: recording, clearing the later steps, resizing; the drive lists
// of the two toolbar buttons; which view changes need a new listing.

#include "Platform/Core/WinPath.h"
#include "Tovrel/services/NavigationHistory.h"
#include "Tovrel/panels/PanelDrives.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// The work number is one-based here and stored one lower: 3 is read back as WorkNumber 2, and the
// default 0 as -1.
NavigationHistory::Place place(const QString &path, int work = 0)
{
    NavigationHistory::Place p;
    p.path = path;
    p.tmpl = QStringLiteral("*.*");
    p.work = work;
    return p;
}

// Runs to the last occupied step, not to the current one, so steps still ahead after a move back
// are listed too.
QStringList paths(const NavigationHistory &h, int panel)
{
    QStringList out;
    for (int s = 1; s <= h.Occupied(panel); ++s)
        out << h.Entry(panel, s).Path;
    return out;
}

// A store of `len` steps with the places recorded in panel 1 in that order.
NavigationHistory recorded(int len, const QStringList &places)
{
    // Each new place moves the current step on, so A, B, C in a store of 5 leave it at step 3;
    // tests that need another step set it afterwards.
    NavigationHistory h;
    h.Create(len);
    for (const QString &p : places)
        h.Record(1, place(p));
    return h;
}

TEST(HistoryStoreTest, RecordingFollowsTheStepRules)
{
    struct Case {
        const char *name;
        int len;
        QStringList before;  // recorded first
        int back;            // steps moved back before the listing
        bool cleared;        // History_clear(step + 1) before the listing
        QString listed;
        QStringList after;
        int step;
    };
    const QString A = QStringLiteral("C:\\P\\A"), B = QStringLiteral("C:\\P\\B"), C = QStringLiteral("C:\\P\\C"),
                  D = QStringLiteral("C:\\P\\D");
    // The two Back cases differ only in the clear. A, B, C and one step back make step 2 current;
    // listing D then records nothing and leaves A, B, C. With steps from 3 on cleared first, C is
    // gone and D takes step 3. In the full store of 3, D pushes A out and the step stays 3.
    const Case cases[] = {
        {"a full store drops its oldest step", 3, {A, B, C}, 0, false, D, {B, C, D}, 3},
        {"the same place in other case adds nothing", 3, {A, B}, 0, false, QStringLiteral("c:\\p\\b"), {A, B}, 2},
        {"a bare drive is the drive root", 5, {A, QStringLiteral("D:")}, 0, false, QStringLiteral("D:"), {A, QStringLiteral("D:\\")}, 2},
        {"after Back a listing keeps the later steps", 5, {A, B, C}, 1, false, D, {A, B, C}, 2},
        {"after Back a cleared listing replaces them", 5, {A, B, C}, 1, true, D, {A, B, D}, 3},
        {"the first listing is step 1", 4, {}, 0, false, A, {A}, 1},
    };
    for (const Case &c : cases) {
        NavigationHistory h = recorded(c.len, c.before);
        // Must precede the clear, which counts from the step moved back to, not from the last one
        // recorded.
        h.setHistoryStep(1, h.HistoryStep(1) - c.back);
        if (c.cleared)
            h.Clear(h.HistoryStep(1) + 1, 1);
        h.Record(1, place(c.listed));
        EXPECT_EQ(paths(h, 1), c.after) << c.name;
        EXPECT_EQ(h.HistoryStep(1), c.step) << c.name;
        // One store serves four panels, and recording in panel 1 must leave the others empty.
        for (int p = 2; p <= 4; ++p)
            EXPECT_EQ(h.Occupied(p), 0) << c.name;
    }
}

TEST(HistoryStoreTest, AnEntryHoldsThePlaceItWasRecordedWith)
{
    NavigationHistory h;
    h.Create(5);
    NavigationHistory::Place work = place(QStringLiteral("D:\\Work"), 3);
    work.altFolders = {QStringLiteral("E:\\More")};
    work.parDir = QStringLiteral("C:\\P\\A");
    work.rootDir = QStringLiteral("D:\\Work");
    work.viewRoot = QStringLiteral("C:\\P");
    work.workName = QStringLiteral("Чертежи");
    ASSERT_TRUE(h.Record(4, work));
    const HistoryEntry &e = h.Entry(4, 1);
    EXPECT_EQ(e.Kind, HistoryEntry::Work);
    EXPECT_EQ(e.WorkNumber, 2);
    EXPECT_EQ(e.WorkName, QStringLiteral("Чертежи"));
    EXPECT_EQ(e.AltFolders, QStringList{QStringLiteral("E:\\More")});
    EXPECT_EQ(e.ParDir, work.parDir);
    EXPECT_EQ(e.RootDir, work.rootDir);
    EXPECT_EQ(e.ViewRoot, work.viewRoot);

    // An empty path is the unsorted-objects root in panel 1 only.
    ASSERT_TRUE(h.Record(1, place(QString())));
    EXPECT_EQ(h.Entry(1, 1).Kind, HistoryEntry::Unsorted);
    EXPECT_EQ(h.Entry(1, 1).WorkNumber, -1);
    // Panel 4 already holds the work place as step 1, so the empty path lands in step 2, as a
    // plain folder.
    ASSERT_TRUE(h.Record(4, place(QString())));
    EXPECT_EQ(h.Entry(4, 2).Kind, HistoryEntry::Folder);
}

TEST(HistoryStoreTest, ResizingKeepsTheCurrentStepWithinTheStore)
{
    struct Case {
        int len, step, newLen;
        int firstKept, newStep;  // firstKept 0: nothing kept
    };
    // For a positive new length the first step kept is the lesser of the current step and len -
    // newLen + 1, but at least 1, and the step is renumbered from there. With 10/8 -> 5 that is
    // min(8, 6) = 6 and 8 - 6 + 1 = 3; with 10/2 -> 5 it is min(2, 6) = 2 and step 1.
    const Case cases[] = {
        {10, 8, 5, 6, 3},  // the window ends at the last step
        {10, 2, 5, 2, 1},  // the window starts at the current step
        {10, 0, 5, 1, 0},  // no current step: steps 1..5 stay
        {3, 3, 6, 1, 3},   // growing keeps everything
        {10, 8, 0, 0, 0},  // made anew with one empty step
        {10, 8, -3, 0, 0},
    };
    for (const Case &c : cases) {
        NavigationHistory h;
        h.Create(c.len);
        // Each path carries the number of its step, so the first entry after resizing tells which
        // old step became step 1.
        for (int s = 1; s <= c.len; ++s)
            h.Record(1, place(QStringLiteral("C:\\%1").arg(s)));
        // Set after the recording loop, since Record itself moves the current step.
        h.setHistoryStep(1, c.step);
        h.Resize(c.newLen);
        const QString name = QStringLiteral("%1/%2 -> %3").arg(c.len).arg(c.step).arg(c.newLen);
        // Lengths of 0 and -3 both end as a store of one step.
        EXPECT_EQ(h.Steps(), std::max(1, c.newLen)) << name.toStdString();
        EXPECT_EQ(h.HistoryStep(1), c.newStep) << name.toStdString();
        EXPECT_LE(h.HistoryStep(1), h.Occupied(1)) << name.toStdString();
        if (c.firstKept > 0)
            EXPECT_EQ(h.Entry(1, 1).Path, QStringLiteral("C:\\%1").arg(c.firstKept)) << name.toStdString();
        else
            EXPECT_EQ(h.Occupied(1), 0) << name.toStdString();
    }
}

TEST(HistoryStoreTest, ClearingEmptiesTheLaterStepsOnly)
{
    NavigationHistory h = recorded(5, {QStringLiteral("C:\\A"), QStringLiteral("C:\\B"), QStringLiteral("C:\\C")});
    h.setHistoryStep(1, 1);
    // Clear takes the step first and the panel second, the reverse of Record, Entry and
    // setHistoryStep.
    h.Clear(2, 1);
    EXPECT_EQ(paths(h, 1), QStringList{QStringLiteral("C:\\A")});
    EXPECT_EQ(h.HistoryStep(1), 1);
    h.Clear(9, 1);  // past the store: nothing
    EXPECT_EQ(h.Occupied(1), 1);
    // A clear that reaches the current step leaves the step on the last one kept.
    h.Clear(1, 1);
    EXPECT_EQ(h.HistoryStep(1), 0);
    EXPECT_EQ(h.Occupied(1), 0);
}

TEST(HistoryDrivesTest, EntriesTakeTheTextsOfTheirDriveKind)
{
    const QList<PanelDrives::Probe> probes = {
        {QStringLiteral("A:\\"), 2, {}},
        {QStringLiteral("B:\\"), 1, {}},  // no root folder: left out
        {QStringLiteral("C:\\"), 3, QStringLiteral("SYSTEM")},
        {QStringLiteral("D:\\"), 5, {}},
        {QStringLiteral("E:\\"), 3, {}},
        {QStringLiteral("F:\\"), 0, {}},  // unknown: left out
        {QStringLiteral("C:\\media\\u\\USB"), 2, {}},
    };
    // Seven probes give six entries: two are left out and a closing "..." entry is added, which
    // stands for no drive.
    const QList<PanelDrives::Entry> e = PanelDrives::entries(probes);
    struct Row { const char *key; const char *button; const char *menu; const char *icon; };
    // The type picks the icon: 2 FloppyDRV, 3 Disk, 5 CDROMDRV. A label is quoted on the button
    // and bracketed in the menu; type 3 without a label keeps a trailing space on the button only,
    // as in the E: row. A mounted folder's root gains its closing backslash.
    const Row rows[] = {
        {"A:\\ 1", "A:\\", "A:\\", "FloppyDRV"},
        {"C:\\ 1", "C:\\ \"SYSTEM\"", "C:\\ [SYSTEM]", "Disk"},
        {"D:\\ 1", "D:\\", "D:\\", "CDROMDRV"},
        {"E:\\ 1", "E:\\ ", "E:\\", "Disk"},
        {"C:\\media\\u\\USB\\ 1", "C:\\media\\u\\USB\\", "C:\\media\\u\\USB\\", "FloppyDRV"},
        {"... 1", "... ", "...", "OpenFold"},
    };
    // Has to stop the test on a mismatch, because the loop below indexes rows by the size of e.
    ASSERT_EQ(e.size(), int(std::size(rows)));
    for (int i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].key(1), QString::fromUtf8(rows[i].key)) << i;
        EXPECT_EQ(e[i].buttonText, QString::fromUtf8(rows[i].button)) << i;
        EXPECT_EQ(e[i].menuText, QString::fromUtf8(rows[i].menu)) << i;
        EXPECT_EQ(e[i].icon, QString::fromUtf8(rows[i].icon)) << i;
    }
    // The number after the space in a key is the argument of key, so the same drive has a
    // different key for 1 and for 4.
    EXPECT_EQ(e[1].key(4), QStringLiteral("C:\\ 4"));
    // rootOfKey undoes key, giving back the root without its number; the "..." key yields an empty
    // string.
    EXPECT_EQ(PanelDrives::rootOfKey(e[4].key(1)), QStringLiteral("C:\\media\\u\\USB\\"));
    EXPECT_EQ(PanelDrives::rootOfKey(QStringLiteral("... 2")), QString());
}

TEST(HistoryDrivesTest, TheDriveMapAndMountedMediaGiveTheProbes)
{
    const QString d = TestEnv::makeDir(QStringLiteral("d-drive"));
    // The mapping has to stand before probes is called: it makes D: a drive and lets the last
    // mount, the same folder, be recognised as D:.
    WinPath::setMapping(QStringLiteral("D:"), d);
    const QList<PanelDrives::Mount> mounts = {
        {QStringLiteral("/media/user/USB STICK"), QStringLiteral("vfat")},
        {QStringLiteral("/mnt/disc"), QStringLiteral("iso9660")},
        {QStringLiteral("/srv/data"), QStringLiteral("ext4")},  // a fixed file system under C:
        {d, QStringLiteral("iso9660")},                          // D: itself: listed once
    };
    const QList<PanelDrives::Probe> p = PanelDrives::probes(mounts);
    QStringList roots;
    for (const PanelDrives::Probe &x : p)
        roots << x.root;
    EXPECT_TRUE(roots.contains(QStringLiteral("C:\\"))) << roots.join(u' ').toStdString();
    // D: is reached both through the drive map and through its mount, yet gives one probe.
    EXPECT_EQ(roots.count(QStringLiteral("D:\\")), 1);
    EXPECT_TRUE(roots.contains(QStringLiteral("C:\\media\\user\\USB STICK\\")));
    EXPECT_TRUE(roots.contains(QStringLiteral("C:\\mnt\\disc\\")));
    EXPECT_FALSE(roots.contains(QStringLiteral("C:\\srv\\data\\")));
    EXPECT_EQ(roots.indexOf(QStringLiteral("C:\\")), 0);
    // The file system decides the type: vfat gives 2 and iso9660 gives 5. The loop passes over
    // roots that match neither prefix, so it relies on the checks above to show that both mounts
    // are in the list.
    for (const PanelDrives::Probe &x : p) {
        if (x.root.startsWith(QLatin1String("C:\\media")))
            EXPECT_EQ(x.type, 2);
        if (x.root.startsWith(QLatin1String("C:\\mnt")))
            EXPECT_EQ(x.type, 5);
    }
}

} // namespace
