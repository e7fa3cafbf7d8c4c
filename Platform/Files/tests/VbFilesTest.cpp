/*
 * Runs VB's Dir and file statements against real files and compares both their effects and their
 * error numbers. DirList gets the table of masks and attribute filters because it keeps no state;
 * Dir is tested as a loop. The statement test is one chain on the same folder, in which later
 * steps rely on files made, moved or set ReadOnly earlier, so its order matters.
 */
#include "Platform/Files/VbFiles.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + u'/' + relative);
}

int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Vb::VbError &e) {
        return e.number();
    }
    return 0;
}

// Takes its list by value, so it can sort a DirList result, whose order is not fixed.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

TEST(VbDir, MasksAndAttributeFilters)
{
    TestEnv::writeFile("d/a.txt", "");
    TestEnv::writeFile("d/README", "");
    TestEnv::writeFile("d/b.TXT", "");
    TestEnv::writeFile("d/.dot", "");
    const QString hidden = TestEnv::writeFile("d/h.txt", "");
    const QString system = TestEnv::writeFile("d/s.sys", "");
    const QString ro = TestEnv::writeFile("d/r.txt", "");
    Files::setNativeAttributes(hidden, Files::vbHidden);
    Files::setNativeAttributes(system, Files::vbSystem);
    Files::setNativeAttributes(ro, Files::vbReadOnly);
    TestEnv::makeDir("d/Sub");
    const QString d = win("d");
    using namespace Files;
    // mask starts with the separator, as it is appended to the folder path. Names are expected in
    // sort order, upper case before lower. "*." takes names without a dot, and .dot counts as
    // hidden.
    struct Case {
        const char *mask;
        int attrs;
        QStringList expected;
    } cases[] = {
        {"\\*.*", vbNormal, {"README", "a.txt", "b.TXT", "r.txt"}},
        {"\\", vbNormal, {"README", "a.txt", "b.TXT", "r.txt"}},
        {"\\*.txt", vbNormal, {"a.txt", "b.TXT", "r.txt"}},
        {"\\*.", vbNormal, {"README"}},
        {"\\?.txt", vbHidden, {"a.txt", "b.TXT", "h.txt", "r.txt"}},
        {"\\*.*", vbHidden | vbSystem, {".dot", "README", "a.txt", "b.TXT", "h.txt", "r.txt", "s.sys"}},
        {"\\*", vbDirectory, {".", "..", "README", "Sub", "a.txt", "b.TXT", "r.txt"}},
        {"\\A.TXT", vbNormal, {"a.txt"}},
        {"\\none.txt", vbNormal, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sorted(Vb::DirList(d + c.mask, c.attrs)), c.expected) << c.mask << " " << c.attrs;
    EXPECT_TRUE(Vb::DirList(win("missing") + "\\*.*").isEmpty());
}

TEST(VbDir, StatefulIteration)
{
    TestEnv::writeFile("it/one.txt", "");
    TestEnv::writeFile("it/two.txt", "");
    QStringList got;
    QString n = Vb::Dir(win("it") + "\\*.txt");
    while (!n.isEmpty()) {
        got << n;
        n = Vb::Dir();
    }
    EXPECT_EQ(sorted(got), QStringList({"one.txt", "two.txt"}));
    // An ended search stays started, so another call gives "" again and raises nothing.
    EXPECT_EQ(Vb::Dir(), "");
}

TEST(VbDir, BadNamesRaise52)
{
    // Both masks are refused before the disk is looked at, so the folders need not exist.
    EXPECT_EQ(errorOf([] { Vb::DirList("C:\\a*\\b.txt"); }), 52);
    EXPECT_EQ(errorOf([] { Vb::DirList("C:\\a\\b|c"); }), 52);
}

TEST(VbFiles, StatementsAndTheirErrors)
{
    const QString f = TestEnv::writeFile("s/f.bin", "12345");
    EXPECT_EQ(Vb::FileLen(win("s/f.bin")), 5);
    EXPECT_EQ(Vb::FileDateTime(win("s/f.bin")), QFileInfo(f).lastModified());
    EXPECT_EQ(errorOf([] { Vb::FileLen(win("s/none")); }), 53);
    EXPECT_EQ(errorOf([] { Vb::FileLen(win("s")); }), 53);
    EXPECT_EQ(errorOf([] { Vb::FileDateTime(win("s/none")); }), 53);

    Vb::MkDir(win("s/new"));
    EXPECT_TRUE(QFileInfo(TestEnv::home() + "/s/new").isDir());
    EXPECT_EQ(errorOf([] { Vb::MkDir(win("s/new")); }), 75);
    EXPECT_EQ(errorOf([] { Vb::MkDir(win("s/x/y")); }), 76);
    TestEnv::writeFile("s/new/inside", "");
    // rmdir fails because of the file inside; that errno has no case of its own in raiseStatement
    // and becomes 75.
    EXPECT_EQ(errorOf([] { Vb::RmDir(win("s/new")); }), 75);
    EXPECT_EQ(errorOf([] { Vb::RmDir(win("s/none")); }), 76);

    Vb::Name(win("s/f.bin"), win("s/new/g.bin"));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/s/new/g.bin"), QByteArray("12345"));
    // f.bin has just been moved away, so it is the source that is missing.
    EXPECT_EQ(errorOf([] { Vb::Name(win("s/f.bin"), win("s/h.bin")); }), 53);
    EXPECT_EQ(errorOf([] { Vb::Name(win("s/new/g.bin"), win("s/new/inside")); }), 58);
    EXPECT_EQ(errorOf([] { Vb::Name(win("s/new/g.bin"), win("s/nodir/g.bin")); }), 76);
    // The new name resolves to g.bin itself, which Name recognises by its canonical path and so
    // doesn't take for a clash.
    Vb::Name(win("s/new/g.bin"), win("s/new/G.BIN"));  // a change of case alone
    EXPECT_TRUE(QFile::exists(TestEnv::home() + "/s/new/G.BIN"));

    Vb::FileCopy(win("s/new/G.BIN"), win("s/copy.bin"));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/s/copy.bin"), QByteArray("12345"));
    Files::setNativeAttributes(TestEnv::home() + "/s/copy.bin", Files::vbReadOnly);
    EXPECT_EQ(errorOf([] { Vb::FileCopy(win("s/new/G.BIN"), win("s/copy.bin")); }), 75);
    EXPECT_EQ(errorOf([] { Vb::Kill(win("s/copy.bin")); }), 75);
    Files::setNativeAttributes(TestEnv::home() + "/s/copy.bin", 0);
    // Only s itself is searched; G.BIN in s/new is left alone.
    Vb::Kill(win("s") + "\\*.bin");
    EXPECT_FALSE(QFile::exists(TestEnv::home() + "/s/copy.bin"));
    EXPECT_EQ(errorOf([] { Vb::Kill(win("s") + "\\*.bin"); }), 53);
    // Kill takes files only, so an existing folder counts as not found.
    EXPECT_EQ(errorOf([] { Vb::Kill(win("s/new")); }), 53);
}
