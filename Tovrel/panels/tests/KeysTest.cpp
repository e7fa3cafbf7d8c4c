// The panels' key table with VB key codes and exact shift states, the command context by active
// panel, and the decisions of the key commands, without a window.

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Tovrel/panels/PanelKeys.h"
#include "Tovrel/panels/PanelState.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using PanelKeys::Command;

// The shift number is a sum of VB's bits, 1 for Shift, 2 for Ctrl and 4 for Alt, and it is matched
// as a whole rather than bit by bit. For 116, shift 1 gives CopyInFolder and 4 gives CopyCache,
// while 6 (Ctrl+Alt) gives None and not either of its parts.
TEST(KeysTable, EachKeyRunsItsCommandOnlyWithItsExactShiftStates)
{
    struct Case {
        int code, shift;
        Command expected;
    };
    // Rows with a command stand beside near misses of the same key, so a loosened shift test shows
    // up here. Command::Nothing and Command::None are separate results: 38 with Shift must give
    // Nothing, 38 alone None, and folding the two into one would break rows.
    const Case cases[] = {
        {112, 4, Command::ChooseViewFolder}, {112, 0, Command::None},     {113, 4, Command::ChooseRightFolder},
        {120, 0, Command::WorkButton},       {120, 1, Command::None},     {118, 0, Command::NewFolder},
        {118, 1, Command::NewProject},       {118, 2, Command::None},     {84, 4, Command::ViewTable2},
        {84, 0, Command::None},              {76, 4, Command::ViewList2}, {13, 0, Command::Activate},
        {13, 4, Command::OpenInWeb},         {13, 1, Command::OpenInWeb}, {13, 2, Command::None},
        {32, 4, Command::FolderMenu},        {32, 0, Command::FolderSize}, {32, 1, Command::None},
        {114, 0, Command::Nothing},          {114, 3, Command::Nothing},  {114, 6, Command::Nothing},
        {115, 0, Command::Edit},             {115, 1, Command::None},     {116, 0, Command::Copy},
        {116, 1, Command::CopyInFolder},     {116, 4, Command::CopyCache}, {116, 2, Command::None},
        {116, 6, Command::None},  // Ctrl+Alt+F5 is no F5 command
        {123, 0, Command::CopyMultiply},     {123, 1, Command::None},     {117, 0, Command::Move},
        {117, 3, Command::ChooseProject},    {117, 1, Command::None},     {117, 2, Command::None},
        {119, 0, Command::Delete},           {119, 1, Command::Delete},   {119, 4, Command::Delete},
        {46, 0, Command::Delete},            {46, 1, Command::Delete},    {46, 4, Command::Delete},
        {46, 2, Command::None},              {119, 3, Command::None},     {107, 0, Command::SelectByKind},
        {107, 2, Command::SelectByKind},     {109, 0, Command::DeselectAll}, {109, 1, Command::None},
        {109, 4, Command::None},             {38, 1, Command::Nothing},   {40, 1, Command::Nothing},
        {38, 0, Command::None},              {45, 0, Command::Nothing},   {45, 5, Command::Nothing},
        {90, 4, Command::PackZipOther},      {90, 2, Command::PackZipSame}, {90, 0, Command::None},
        {82, 4, Command::PackRarOther},      {82, 2, Command::PackRarSame}, {74, 4, Command::PackArjOther},
        {74, 2, Command::PackArjSame},       {66, 4, Command::PackCabOther}, {66, 2, Command::PackCabSame},
        {66, 6, Command::None},              {67, 2, Command::ClipboardCopy}, {67, 4, Command::None},
        {86, 2, Command::ClipboardPaste},    {122, 0, Command::Shortcuts}, {122, 1, Command::None},
        {87, 2, Command::WebArchive},        {87, 0, Command::None},      {34, 2, Command::OpenAsArchive},
        {34, 0, Command::None},              {65, 0, Command::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PanelKeys::commandOf(c.code, c.shift), c.expected) << c.code << " shift " << c.shift;
}

// Runs the two steps as a chain: commandOf turns the key into a pack command, and packOf splits
// that command into an archive type and a place. Alt packs to the other place and Ctrl to the same
// one.
TEST(KeysTable, PackingKeysGiveTheArchiveTypeAndItsPlace)
{
    struct Case {
        int code, shift, type;
        bool same;
    };
    // Types count in the order zip 0, rar 1, arj 2, cab 3. For example 82 with shift 2 is
    // PackRarSame, which must come out as type 1 with same true.
    const Case cases[] = {{90, 4, 0, false}, {90, 2, 0, true}, {82, 4, 1, false}, {82, 2, 1, true},
                          {74, 4, 2, false}, {74, 2, 2, true}, {66, 4, 3, false}, {66, 2, 3, true}};
    for (const Case &c : cases) {
        // Both outputs start with values the row does not expect, -1 and the opposite flag, so a
        // packOf that returns true without writing them fails.
        int type = -1;
        bool same = !c.same;
        ASSERT_TRUE(PanelKeys::packOf(PanelKeys::commandOf(c.code, c.shift), type, same)) << c.code;
        EXPECT_EQ(type, c.type) << c.code;
        EXPECT_EQ(same, c.same) << c.code;
    }
    // A command that packs nothing is told by the false result alone; what is left in the outputs
    // is not checked.
    int type = 0;
    bool same = false;
    EXPECT_FALSE(PanelKeys::packOf(Command::Copy, type, same));
}

// ContextFacts has no field saying whether a folder exists, so the rows need real ones: dir makes
// the folder on disk, gone only names a path under the test home.
class KeysContext : public testing::Test {
protected:
    QString dir(const QString &name) { return WinPath::fromNative(TestEnv::makeDir(name)); }
    QString gone(const QString &name) { return WinPath::fromNative(TestEnv::home() + u'/' + name); }
};

TEST_F(KeysContext, TargetPanelsAndFoldersByActivePanel)
{
    const QString view = dir(QStringLiteral("view")), right = dir(QStringLiteral("right"));
    // alt1 is missing and alt2 exists on purpose: the pair shows which rule looks at the disk and
    // which takes a path as given.
    const QString alt1 = gone(QStringLiteral("alt1")), alt2 = dir(QStringLiteral("alt2"));
    // Rows are filled by position, and the two flags stand side by side: exchanging frame2 and
    // cacheOrFtp would still compile and test another situation.
    struct Case {
        const char *what;
        int index;
        QString path1, path4;
        bool frame2 = true, cacheOrFtp = false;
        QString otherAltPath;
        ShellHelpers::PathCollection otherAlt;
        int target, altTarget;
        QString source, targetFolder;
    };
    // Plain marks rather than paths: panels 2 and 3 must hand back path2 and path3 unchanged as
    // the source folder.
    const QString ql = QStringLiteral("Q"), cache = QStringLiteral("C");
    // When the target folder is gone, a set alternative path wins even if it is missing itself:
    // alt1 is returned although the list holds the existing alt2. Next comes the first existing
    // folder of the list, and a list with none existing gives an empty target. With no list at
    // all, the missing folder itself comes back. A hidden frame or a cache or FTP listing empties
    // the target for panel 1, but not for panel 4, whose target is the view folder.
    const Case cases[] = {
        {"view window", 1, view, right, true, false, {}, std::nullopt, 4, 4, view, right},
        {"right frame hidden", 1, view, right, false, false, {}, std::nullopt, 4, 4, view, {}},
        {"right panel shows the cache or an FTP site", 1, view, right, true, true, {}, std::nullopt, 4, 4, view, {}},
        {"right panel", 4, view, right, false, true, {}, std::nullopt, 1, 3, right, view},
        {"view folder gone: its alternative path, existing or not", 4, gone(QStringLiteral("v")), right, true, false,
         alt1, QStringList{alt2}, 1, 3, right, alt1},
        {"view folder gone, no alternative existing", 4, gone(QStringLiteral("v")), right, true, false, {},
         QStringList{alt1}, 1, 3, right, {}},
        {"view folder gone: the first existing alternative", 4, gone(QStringLiteral("v")), right, true, false, {},
         QStringList{alt1, alt2}, 1, 3, right, alt2},
        {"view folder gone, no alternatives: the folder itself", 4, gone(QStringLiteral("v")), right, true, false, {},
         std::nullopt, 1, 3, right, gone(QStringLiteral("v"))},
        {"right folder gone: the right panel's alternatives", 1, view, gone(QStringLiteral("r")), true, false, {},
         QStringList{alt2}, 4, 4, view, alt2},
        {"quick launch", 2, view, right, true, false, {}, std::nullopt, 3, 1, ql, {}},
        {"application cache", 3, view, right, true, false, {}, std::nullopt, 4, 4, cache, {}},
    };
    for (const Case &c : cases) {
        PanelKeys::ContextFacts f;
        f.index = c.index;
        // The number and the kind take no part in the choice of folders; they are set so that the
        // checks below can see them carried over unchanged.
        f.altNumber = 2;
        f.itemKind = QStringLiteral("Any_File");
        f.path1 = c.path1;
        f.path4 = c.path4;
        f.path2 = ql;
        f.path3 = cache;
        f.frame2Visible = c.frame2;
        f.rightShowsCacheOrFtp = c.cacheOrFtp;
        // These belong to the panel opposite the active one: they stand in for the view folder
        // when index is 4 and for the right folder when it is 1.
        f.otherAltPath = c.otherAltPath;
        f.otherAltFolders = c.otherAlt;
        const KeyCommandContext k = PanelKeys::contextFor(f);
        EXPECT_EQ(k.index, c.index) << c.what;
        EXPECT_EQ(k.altNumber, 2) << c.what;
        EXPECT_EQ(k.itemKind, QStringLiteral("Any_File")) << c.what;
        EXPECT_EQ(k.targetPanel, c.target) << c.what;
        EXPECT_EQ(k.altTargetPanel, c.altTarget) << c.what;
        EXPECT_EQ(k.sourceFolder, c.source) << c.what;
        EXPECT_EQ(k.targetFolder, c.targetFolder) << c.what;
    }
}

// selectByKind has three answers: true selects, false deselects, and an empty optional leaves the
// row as it was.
TEST(KeysSelection, NumPlusSelectsByKindAndNeverKeepsNavigationRows)
{
    // The order is tied to the letter strings below: the letter at position k judges kinds[k].
    const char *kinds[] = {"Any_File", "CloseFold", "CloseFoldHidden", "Work", "Relative", "Plans", "Package"};
    struct Case {
        int shift;
        const char *selected;  // one letter per kind: y selected, n deselected, - left alone
    };
    // With shift 4, "yyynnny" selects files, both folder kinds and Package, and deselects Work,
    // Relative and Plans. Ctrl, alone or with Shift, touches none of these kinds.
    const Case cases[] = {{0, "ynnnnny"}, {1, "yyyyyyy"}, {4, "yyynnny"}, {2, "-------"}, {3, "-------"}};
    for (const Case &c : cases) {
        // The 7 is the length of both kinds and the letter strings; a kind added to the array
        // alone would go untested.
        for (int k = 0; k < 7; ++k) {
            const std::optional<bool> on = PanelKeys::selectByKind(c.shift, QStringLiteral("x"), QString::fromLatin1(kinds[k]));
            const char want = c.selected[k];
            if (want == '-')
                EXPECT_FALSE(on.has_value()) << c.shift << kinds[k];
            else
                EXPECT_EQ(on, std::optional<bool>(want == 'y')) << c.shift << kinds[k];
        }
        // Navigation rows are told false for each shift state, even 2 and 3, where the other rows
        // are left alone.
        for (const char *nav : {".", "..", ". .."})
            EXPECT_EQ(PanelKeys::selectByKind(c.shift, QString::fromLatin1(nav), QStringLiteral("DirUp")),
                      std::optional<bool>(false))
                << c.shift << nav;
    }
}

TEST(KeysEdit, TheFileOfARowByPanelRecordAndFolderNumber)
{
    PanelKeys::EditFacts e;
    e.panelFolder = QStringLiteral("C:\\P");
    // Folder numbers count these from 1, with 0 for the panel's own folder. The second ends in a
    // backslash so that number 2 shows the join adds no second one: C:\A2\a.txt.
    e.altFolders = QStringList{QStringLiteral("C:\\A1"), QStringLiteral("C:\\A2\\")};
    e.quickLaunch = QStringLiteral("C:\\QL");
    e.viewFolder = QStringLiteral("C:\\V");
    struct Case {
        int index;
        PanelKeys::RowFacts row;
        QString altPath;
        QString expected;
    };
    // The row with r1 and doc takes its file name from those two fields instead of the shown name
    // and type. An alternative path overrides the numbered list, so number 1 gives C:\Alt and not
    // C:\A1. Panel 2 stays in the quick launch folder even with number 2, and panel 3 reads from
    // Cache under the view folder. An empty type and kNoExtension both leave the dot off.
    const Case cases[] = {
        {1, {QStringLiteral("a"), QStringLiteral("txt"), 0, 0, {}, {}}, {}, QStringLiteral("C:\\P\\a.txt")},
        {1, {QStringLiteral("a"), Panels::kNoExtension, 0, 0, {}, {}}, {}, QStringLiteral("C:\\P\\a")},
        {4, {QStringLiteral("a"), {}, 0, 0, {}, {}}, {}, QStringLiteral("C:\\P\\a")},
        {1, {QStringLiteral("Отчёт"), QStringLiteral("txt"), 0, 3, QStringLiteral("r1"), QStringLiteral("doc")}, {},
         QStringLiteral("C:\\P\\r1.doc")},
        {1, {QStringLiteral("a"), QStringLiteral("txt"), 2, 0, {}, {}}, {}, QStringLiteral("C:\\A2\\a.txt")},
        {4, {QStringLiteral("a"), QStringLiteral("txt"), 1, 0, {}, {}}, QStringLiteral("C:\\Alt"),
         QStringLiteral("C:\\Alt\\a.txt")},
        {2, {QStringLiteral("l"), QStringLiteral("lnk"), 2, 0, {}, {}}, {}, QStringLiteral("C:\\QL\\l.lnk")},
        {3, {QStringLiteral("l"), QStringLiteral("lnk"), 0, 0, {}, {}}, {}, QStringLiteral("C:\\V\\Cache\\l.lnk")},
    };
    for (const Case &c : cases) {
        // The facts are shared by all rows, so index and altPath must both be set each time, or an
        // earlier row's alternative path would leak into the next.
        e.index = c.index;
        e.altPath = c.altPath;
        EXPECT_EQ(PanelKeys::editPath(e, c.row), c.expected) << c.expected.toStdString();
    }
    // Sets up the failing case apart from the last row of the table: with no alternative path,
    // number 3 points past the two listed folders and must throw.
    e.index = 1;
    e.altPath.clear();
    EXPECT_THROW(PanelKeys::editPath(e, {QStringLiteral("a"), {}, 3, 0, {}, {}}), Vb::VbError);
    for (const char *kind : {"Work", "CloseFold", "CloseFoldHidden"})
        EXPECT_TRUE(PanelKeys::editRefused(QString::fromLatin1(kind)));
    for (const char *kind : {"DirUp", "Relative", "Any_File"})
        EXPECT_FALSE(PanelKeys::editRefused(QString::fromLatin1(kind)));
}

// The keys are those the table maps to OpenInWeb (13 with 4) and OpenAsArchive (34 with 2).
TEST(KeysOpen, WhatAltEnterAndCtrlPgDnDoByKind)
{
    using W = PanelKeys::WebAction;
    struct Case {
        const char *kind;
        W web;
        bool asFolder;
    };
    // The two answers do not depend on each other: Package has a web action and also opens as a
    // folder, Pack has one but does not, and Inbox has neither.
    const Case cases[] = {
        {"Root", W::Nothing, true},           {"DirUp", W::Nothing, true},       {"Work", W::Nothing, true},
        {"Relative", W::Nothing, true},       {"Plans", W::Nothing, true},       {"CloseFold", W::Nothing, true},
        {"ReturnFolder", W::Nothing, false},  {"Pack", W::OpenPack, false},      {"Inbox", W::Nothing, false},
        {"Rough copies", W::Nothing, false},  {"Employee", W::Nothing, false},   {"Package", W::PackageProperties, true},
        {"Any_File", W::OpenAddress, false},  {"FTP_CloseFold", W::OpenAddress, true}, {"PTree", W::OpenAddress, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PanelKeys::webActionFor(QString::fromLatin1(c.kind)), c.web) << c.kind;
        EXPECT_EQ(PanelKeys::opensAsFolder(QString::fromLatin1(c.kind)), c.asFolder) << c.kind;
    }
    // The type is joined with a dot, and the kNoExtension marker must not get into the title.
    EXPECT_EQ(PanelKeys::archiveTitle(QStringLiteral("Архив"), QStringLiteral("zip")), QStringLiteral("Архив.zip"));
    EXPECT_EQ(PanelKeys::archiveTitle(QStringLiteral("setup"), Panels::kNoExtension), QStringLiteral("setup"));
}

// The sum starts at the folder the row came from and goes on through the later alternatives, in
// list order, with the row's name added to each.
TEST(KeysSize, AFolderRowSumsItsFolderSetFromItsOwnFolderNumber)
{
    const ShellHelpers::PathCollection alt = QStringList{QStringLiteral("C:\\A1"), QStringLiteral("C:\\A2"), QStringLiteral("C:\\A3")};
    EXPECT_EQ(PanelKeys::sizeFolders(QStringLiteral("C:\\P"), alt, 0, QStringLiteral("d")),
              (QStringList{QStringLiteral("C:\\P\\d"), QStringLiteral("C:\\A1\\d"), QStringLiteral("C:\\A2\\d"),
                           QStringLiteral("C:\\A3\\d")}));
    // Number 2 starts at the second alternative, so the panel's own folder and C:\A1 drop out.
    EXPECT_EQ(PanelKeys::sizeFolders(QStringLiteral("C:\\P"), alt, 2, QStringLiteral("d")),
              (QStringList{QStringLiteral("C:\\A2\\d"), QStringLiteral("C:\\A3\\d")}));
    // With a number above 0 the panel's own folder is not a fallback: without alternatives the set
    // is empty.
    EXPECT_EQ(PanelKeys::sizeFolders(QStringLiteral("C:\\P"), std::nullopt, 1, QStringLiteral("d")), QStringList{});
}

} // namespace
