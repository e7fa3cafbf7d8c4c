// What the file operation between panels hands to the engine for the selected rows, which
// leftover folders a move may remove, and new folders under names the disk does not allow.

#include "Platform/Core/WinPath.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelFileOp.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace PanelFileOp;

namespace {

QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + QLatin1Char('/') + relative);
}

// A tableIndex of 0 means that the row has no record; otherwise it counts from 1, as in the
// panels.
Row rowOf(const QString &kind, const QString &text, const QString &type, int alt = 0, int tableIndex = 0)
{
    Row r;
    r.kind = r.smallKind = kind;
    r.text = text;
    r.type = type;
    r.altNumber = alt;
    r.tableIndex = tableIndex;
    return r;
}

// Checks how build turns a row into parallel lists of source and target paths. The row's folder
// number picks where the search starts, and for a folder the later alternative folders that hold
// the same name add a source of their own.
TEST(FileOpPlan, RowsBecomeOnDiskPathsFromTheirOwnFolders)
{
    // D lies in src, alt1 and alt2, but "other" only in alt2. The namesakes expected below follow
    // from this layout.
    for (const char *f : {"src/a.txt", "src/readme", "src/ftp.url", "src/D/x", "alt1/D/y", "alt2/D/z", "alt2/other/w"})
        TestEnv::writeFile(QString::fromUtf8(f), "1");
    TestEnv::makeDir(QStringLiteral("dst"));
    TestEnv::makeDir(QStringLiteral("dstAlt"));
    NameTable table;
    // This is the table's first record, so the first case reaches it with index 1 and gets a.txt
    // on disk for the shown name "Отчёт".
    ShellNames::nnAddItemTo(table, QStringLiteral("a"), QStringLiteral("txt"), QStringLiteral("Отчёт"), QStringLiteral("txt"), 0, 0);
    // The order sets the folder numbers: src is 0, alt1 is 1 and alt2 is 2. A row of D with number
    // 1 thus gives alt1 and alt2, but not src.
    const Place source{win(QStringLiteral("src")), {win(QStringLiteral("alt1")), win(QStringLiteral("alt2"))}};
    const Place target{win(QStringLiteral("dst")), {}};
    const QString s = win(QStringLiteral("src")) + u'\\', d = win(QStringLiteral("dst")) + u'\\';
    const QString a1 = win(QStringLiteral("alt1")) + u'\\', a2 = win(QStringLiteral("alt2")) + u'\\';
    // The checks after the loop pick cases[1] and cases[7] by position, so a new case belongs at
    // the end of the table.
    struct Case {
        const char *what;
        Row row;
        QStringList sources, targets;
    } cases[] = {
        {"display name", rowOf(QStringLiteral("Any_File"), QStringLiteral("Отчёт"), QStringLiteral("txt"), 0, 1),
         {s + QStringLiteral("a.txt")}, {d + QStringLiteral("a.txt")}},
        {"no extension", rowOf(QStringLiteral("Any_File"), QStringLiteral("readme"), kNoExtension), {s + QStringLiteral("readme")},
         {d + QStringLiteral("readme")}},
        {"FTP work", rowOf(QStringLiteral("FTP_CloseFold"), QStringLiteral("ftp"), QStringLiteral(" Рабочий каталог удалённый")),
         {s + QStringLiteral("ftp.url")}, {d + QStringLiteral("ftp.url")}},
        {"folder and its namesakes", rowOf(QStringLiteral("CloseFold"), QStringLiteral("D"), {}),
         {s + u'D', a1 + u'D', a2 + u'D'}, {d + u'D', d + u'D', d + u'D'}},
        {"folder of alternative 1", rowOf(QStringLiteral("CloseFold"), QStringLiteral("D"), {}, 1), {a1 + u'D', a2 + u'D'},
         {d + u'D', d + u'D'}},
        {"last alternative, no namesakes", rowOf(QStringLiteral("CloseFold"), QStringLiteral("other"), {}, 2), {a2 + QStringLiteral("other")},
         {d + QStringLiteral("other")}},
        {"refused kinds", rowOf(QStringLiteral("DirUp"), QStringLiteral(".."), {}), {}, {}},
        {"a work is no path", rowOf(QStringLiteral("Work"), QStringLiteral("W"), QStringLiteral(" Рабочий каталог")), {}, {}},
    };
    for (const Case &c : cases) {
        // Each row is built alone, so the lists in the table are the whole result. D with three
        // sources has the same target three times, which merges the namesakes into one folder.
        const Request r = build(FileOperation::FO_MOVE, {c.row}, source, target, table);
        EXPECT_EQ(r.sources, c.sources) << c.what;
        EXPECT_EQ(r.targets, c.targets) << c.what;
        EXPECT_TRUE(r.works.isEmpty()) << c.what;
    }
    // The target's own folder missing: its first existing alternative folder takes the objects.
    const Place missing{win(QStringLiteral("gone")), {win(QStringLiteral("gone2")), win(QStringLiteral("dstAlt"))}};
    // Neither "gone" nor "gone2" was created, so the choice falls on dstAlt, the second
    // alternative.
    const Request r = build(FileOperation::FO_COPY, {cases[1].row}, source, missing, table);
    EXPECT_EQ(r.targets, QStringList{win(QStringLiteral("dstAlt")) + QStringLiteral("\\readme")});
    // No folder at all: nothing may be handed over.
    EXPECT_TRUE(build(FileOperation::FO_COPY, {cases[1].row}, source, {win(QStringLiteral("gone")), {}}, table).noDestination);
    // A delete takes the work row along for the works list.
    EXPECT_EQ(build(FileOperation::FO_DELETE, {cases[7].row}, source, target, table).works.size(), 1);
}

// leftoverFolders gets the candidate folders and the result of the operation. A folder is returned
// when the operation was not cancelled, each item taken from it is Done and no file is left in its
// tree.
TEST(FileOpPlan, ALeftoverFolderGoesOnlyWhenEverythingTakenFromItArrived)
{
    // The candidate holds an empty subfolder and still counts as empty, since folders without
    // files do not keep it.
    TestEnv::makeDir(QStringLiteral("L/empty/sub"));
    // This file keeps K out of every expected list, also in the cases where nothing was taken from
    // K.
    TestEnv::writeFile(QStringLiteral("K/kept.txt"), "1");
    const QString empty = win(QStringLiteral("L/empty")), kept = win(QStringLiteral("K"));
    using O = FileOperation::Outcome;
    // Makes a result by hand, so that outcomes such as Failed and Cancelled need no real
    // operation. The code is non-zero only for an aborted one.
    auto result = [](QList<std::pair<QString, O>> items, bool aborted) {
        FileOperation::Result r;
        r.aborted = aborted;
        r.code = aborted ? 1223 : 0;
        for (const auto &[path, outcome] : items)
            r.items.append({path, {}, outcome, {}});
        return r;
    };
    struct Case {
        const char *what;
        FileOperation::Result r;
        QStringList expected;
    } cases[] = {
        {"all moved", result({{empty + QStringLiteral("\\a"), O::Done}}, false), {empty}},
        {"one skipped", result({{empty + QStringLiteral("\\a"), O::Done}, {empty + QStringLiteral("\\b"), O::Skipped}}, false), {}},
        {"one failed", result({{empty + QStringLiteral("\\a"), O::Failed}}, false), {}},
        {"cancelled", result({{empty + QStringLiteral("\\a"), O::Done}, {empty + QStringLiteral("\\b"), O::Cancelled}}, true), {}},
        // K still holds a file; the empty tree, with nothing taken from it, may go.
        {"a file left in it", result({{kept + QStringLiteral("\\a"), O::Done}}, false), {empty}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(leftoverFolders({empty, kept}, c.r), c.expected) << c.what;
}

// The name on disk is the typed one with the refused characters turned into spaces and the outer
// spaces cut off. When the two differ, a Newname.dat record keeps the typed form for display.
TEST(FileOpNewFolder, NamesTheDiskRefusesAreShownAsTyped)
{
    // The name is taken by a file, not a folder, and the result is still Exists.
    TestEnv::writeFile(QStringLiteral("P/taken"), "1");
    const QString parent = win(QStringLiteral("P"));
    // In "Отчёт: 2004" the colon becomes a space beside the one already there, hence two spaces on
    // disk. " :: " turns into spaces only, so nothing is left for a name. "plain" is the same in
    // both forms and gets no record.
    struct Case {
        QString typed;
        NewFolder result;
        QString onDisk;   // the folder made
        QString shown;
        bool record;
    } cases[] = {
        {QStringLiteral("Отчёт: 2004"), NewFolder::Made, QStringLiteral("Отчёт  2004"), QStringLiteral("Отчёт: 2004"), true},
        {QStringLiteral("  Поля  "), NewFolder::Made, QStringLiteral("Поля"), QStringLiteral("  Поля  "), true},
        {QStringLiteral("plain"), NewFolder::Made, QStringLiteral("plain"), QStringLiteral("plain"), false},
        {QStringLiteral("taken"), NewFolder::Exists, {}, {}, false},
        {QStringLiteral(" :: "), NewFolder::NoName, {}, {}, false},
        {QString(), NewFolder::NoName, {}, {}, false},
    };
    for (const Case &c : cases) {
        QString shown;
        EXPECT_EQ(makeNewFolder(parent, c.typed, &shown), c.result) << c.typed.toStdString();
        // The other results make no folder, so there is nothing on disk to look at.
        if (c.result != NewFolder::Made)
            continue;
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(QFileInfo(WinPath::toNative(parent + u'\\' + c.onDisk)).isDir()) << c.onDisk.toStdString();
        QString name, ext;
        // Starts at a value that no record here has, so the 1 checked below must have come from
        // the folder's record.
        qint32 iconType = -1;
        EXPECT_EQ(ShellNames::nnLookupInFolder(parent, c.onDisk, {}, name, ext, iconType), c.record) << c.typed.toStdString();
        if (c.record) {
            EXPECT_EQ(name, c.typed);
            EXPECT_EQ(iconType, 1);
        }
    }
}

} // namespace
