/*
 * Checks that Windows attribute bits survive a round trip through native files and folders.
 * SetAttr and GetAttr take Windows paths and raise VB errors, while nativeAttributes takes a
 * native path and reports a missing file as -1. The cases also cover bits that come from elsewhere
 * than a stored value: ReadOnly from the write permission, Hidden from a leading dot, Directory
 * from the kind of entry.
 */
#include "Platform/Files/FileAttributes.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace Files;

TEST(FileAttributes, StoredBitsReadBackAsWindowsKeepsThem)
{
    const QString native = TestEnv::writeFile("Newname.dat", "WELK");
    const QString win = WinPath::fromNative(native);
    EXPECT_EQ(GetAttr(win), int(vbArchive));  // a fresh file
    struct Case {
        int set, expected;
    } cases[] = {
        {vbHidden, vbHidden},
        {vbHidden | vbSystem | vbArchive, vbHidden | vbSystem | vbArchive},
        {vbReadOnly | vbHidden, vbReadOnly | vbHidden},
        {vbNormal, vbNormal},
        {vbDirectory | vbHidden, vbHidden},  // only the four stored bits count
    };
    // The cases share one file, so each SetAttr has to replace the earlier bits: after ReadOnly
    // and Hidden, vbNormal must leave none.
    for (const Case &c : cases) {
        SetAttr(win, c.set);
        EXPECT_EQ(GetAttr(win), c.expected) << c.set;
    }
}

TEST(FileAttributes, ReadOnlyFollowsTheWritePermission)
{
    const QString native = TestEnv::writeFile("ro.txt", "x");
    SetAttr(WinPath::fromNative(native), vbReadOnly);
    EXPECT_FALSE(QFile::permissions(native) & QFile::WriteOwner);
    SetAttr(WinPath::fromNative(native), vbNormal);
    EXPECT_TRUE(QFile::permissions(native) & QFile::WriteOwner);
    // A file made read-only by its permission alone reads as ReadOnly.
    QFile::setPermissions(native, QFile::ReadOwner);
    EXPECT_TRUE(nativeAttributes(native) & vbReadOnly);
    QFile::setPermissions(native, QFile::ReadOwner | QFile::WriteOwner);
}

// An ordinary user (root is never refused): a read-only file and a folder without write keep
// their other bits when they change, and read-only is cleared without a permission error.
TEST(FileAttributes, AnOrdinaryUserChangesTheBitsOfReadOnlyFilesAndFolders)
{
    QString why;
    // Only Here goes on in this process; RanInChild ends the test at once, and Impossible skips it
    // with the reason given.
    switch (OrdinaryUser::asNobody(&why)) {
    case OrdinaryUser::Run::RanInChild:
        return;
    case OrdinaryUser::Run::Impossible:
        GTEST_SKIP() << why.toStdString();
    case OrdinaryUser::Run::Here:
        break;
    }
    const QString file = WinPath::fromNative(TestEnv::writeFile("ro.txt", "x"));
    const QString folderNative = TestEnv::makeDir("D");
    const QString folder = WinPath::fromNative(folderNative);
    // A failed ASSERT_TRUE returns from the test, so a guard gives the folder its write permission
    // back on that way out too.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(folderNative, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    struct Case {
        int set, expected;
    } cases[] = {
        {vbReadOnly | vbHidden, vbReadOnly | vbHidden},
        {vbReadOnly | vbSystem | vbArchive, vbReadOnly | vbSystem | vbArchive},
        {vbHidden, vbHidden},
        {vbNormal, vbNormal},
    };
    for (const Case &c : cases) {
        EXPECT_NO_THROW(SetAttr(file, c.set)) << c.set;
        EXPECT_EQ(GetAttr(file), c.expected) << c.set;
    }
    ASSERT_TRUE(QFile::setPermissions(folderNative, QFile::ReadOwner | QFile::ExeOwner));
    // The folder has lost its write permission here, yet ReadOnly is not among the expected bits:
    // the permission counts for files, not for folders.
    for (const int bits : {int(vbSystem), int(vbHidden | vbArchive)}) {
        EXPECT_NO_THROW(SetAttr(folder, bits)) << bits;
        EXPECT_EQ(GetAttr(folder), bits | vbDirectory) << bits;
    }
    EXPECT_EQ(QFile::permissions(folderNative) & QFile::WriteOwner, 0) << "the folder's own permission changed";
}

TEST(FileAttributes, DotNamesAndFolders)
{
    const QString dot = TestEnv::writeFile(".hidden", "");
    // Nothing was stored: Hidden comes from the dot, Archive from the file being fresh. A fresh
    // folder gets no Archive, as the next lines show.
    EXPECT_EQ(nativeAttributes(dot), vbHidden | vbArchive);
    const QString dir = TestEnv::makeDir("Проект");
    EXPECT_EQ(GetAttr(WinPath::fromNative(dir)), int(vbDirectory));
    SetAttr(WinPath::fromNative(dir), vbHidden);
    EXPECT_EQ(GetAttr(WinPath::fromNative(dir)), vbDirectory | vbHidden);
    EXPECT_EQ(nativeAttributes(TestEnv::makeDir(".cache2")), vbDirectory | vbHidden);
}

TEST(FileAttributes, MissingFilesRaise53)
{
    const QString win = WinPath::fromNative(TestEnv::home() + "/none");
    try {
        GetAttr(win);
        FAIL() << "no error";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), 53);
    }
    try {
        SetAttr(win, vbHidden);
        FAIL() << "no error";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), 53);
    }
    // The native function reports the missing file by its result, which is why Vb::DirList tests
    // for a negative value.
    EXPECT_EQ(nativeAttributes(TestEnv::home() + "/none"), -1);
}

TEST(FileAttributes, CopiedMetadataKeepsAttributes)
{
    const QString a = TestEnv::writeFile("a", "1");
    const QString b = TestEnv::writeFile("b", "2");
    setNativeAttributes(a, vbHidden | vbSystem);
    copyNativeMetadata(a, b);
    // b had Archive of its own as a fresh file; its absence here shows that the copy replaces the
    // bits and doesn't add to them.
    EXPECT_EQ(nativeAttributes(b), vbHidden | vbSystem);
}
