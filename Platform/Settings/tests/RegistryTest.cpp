/*
 * Checks the Registry functions through their own calls and through the JSON store file behind
 * them. Tests of persistence set values, drop what the process holds with reset and read again.
 * Others rewrite or remove the store file directly, in the place of a second process, and expect
 * the next read to follow it with no reset between. Expansion of %NAME% references needs no stored
 * state and is tested without the fixture.
 */
#include "Platform/Settings/Registry.h"

#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Registry;

namespace {
const QString kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
}

// Resets on both sides of a test, so that neither its first read nor the next test's is answered
// from values held in memory. A reset does not undo changes: what was set stays in the store file,
// which the persistence tests rely on.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override { Registry::reset(); }
    void TearDown() override { Registry::reset(); }
};

TEST_F(RegistryTest, SeedsAWindowsProfile)
{
    // Nothing seeds the store explicitly here; using the registry is enough to fill it and create
    // the file checked at the end. The second lookup differs only in letter case and must find the
    // same value.
    const QString profile = WinPath::profileFolder();
    EXPECT_EQ(readString(HKEY_CURRENT_USER, kShellFolders, "Start Menu"), profile + "\\Start Menu");
    EXPECT_EQ(readString(HKEY_CURRENT_USER, kShellFolders, "start menu"), profile + "\\Start Menu");
    EXPECT_EQ(readString(HKEY_CURRENT_USER, kShellFolders, "AppData"), profile + "\\Application Data");
    for (const char *name : {"Desktop", "Personal"})
        EXPECT_TRUE(WinPath::isAtOrUnder(readString(HKEY_CURRENT_USER, kShellFolders, name), profile)) << name;
    for (const char *name : {"Common Start Menu", "Common Desktop", "Common Documents"})
        EXPECT_TRUE(WinPath::isAtOrUnder(readString(HKEY_LOCAL_MACHINE, kShellFolders, name), profile)) << name;
    // No mail client is set until the user sets one.
    EXPECT_EQ(readString(HKEY_CLASSES_ROOT, "mailto\\shell\\open\\command", ""), QString());
    EXPECT_TRUE(QFile::exists(storeFile()));
}

TEST_F(RegistryTest, ValuesOfEachTypePersist)
{
    EXPECT_TRUE(setString(HKEY_CURRENT_USER, "Software\\Tovrel\\Test", "Name", "значение"));
    EXPECT_TRUE(setString(HKEY_CURRENT_USER, "Software\\Tovrel\\Test", "Path", "%USERPROFILE%\\x", REG_EXPAND_SZ));
    // The largest 32-bit value: a store that passed it through a signed number would not give it
    // back unchanged.
    EXPECT_TRUE(setDword(HKEY_CURRENT_USER, "Software\\Tovrel\\Test", "Count", 0xFFFFFFFFu));
    Registry::reset();  // as a new process would see it
    const auto s = queryValue(HKEY_CURRENT_USER, "software\\TOVREL\\test", "name");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->type, REG_SZ);
    EXPECT_EQ(s->text, QString::fromUtf8("значение"));
    const auto e = queryValue(HKEY_CURRENT_USER, "Software\\Tovrel\\Test", "Path");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, REG_EXPAND_SZ);
    EXPECT_EQ(ExpandEnvironmentStrings(e->text), WinPath::profileFolder() + "\\x");
    const auto d = queryValue(HKEY_CURRENT_USER, "Software\\Tovrel\\Test", "Count");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->type, REG_DWORD);
    EXPECT_EQ(d->dword, 0xFFFFFFFFu);
    // A number is not turned into text: reading it as a string gives the empty string, so only
    // queryValue tells it from a missing value.
    EXPECT_EQ(readString(HKEY_CURRENT_USER, "Software\\Tovrel\\Test", "Count"), "");
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, "Software\\Tovrel"));
    EXPECT_EQ(subKeys(HKEY_CURRENT_USER, "Software\\Tovrel"), QStringList({"Test"}));
    // Names come back in the order they were set and in the spelling used then, not sorted.
    EXPECT_EQ(valueNames(HKEY_CURRENT_USER, "Software\\Tovrel\\Test"), QStringList({"Name", "Path", "Count"}));
}

TEST_F(RegistryTest, MissingKeysAndDeletion)
{
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, ".xyz"));
    EXPECT_FALSE(queryValue(HKEY_CLASSES_ROOT, ".xyz", ""));
    EXPECT_EQ(readString(HKEY_CLASSES_ROOT, ".xyz", ""), "");
    // A root that is none of the known handles finds nothing, just as a missing key does.
    EXPECT_FALSE(queryValue(0x1234, "a", "b"));
    setString(HKEY_CLASSES_ROOT, ".xyz", "", "xyzfile");
    setString(HKEY_CLASSES_ROOT, ".xyz\\sub", "", "x");
    // The empty name is the key's default value. Deleting it leaves the key itself in place, even
    // with no values left.
    EXPECT_TRUE(deleteValue(HKEY_CLASSES_ROOT, ".xyz", ""));
    EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, ".xyz"));
    EXPECT_FALSE(queryValue(HKEY_CLASSES_ROOT, ".xyz", ""));
    // Deleting a key takes its subkeys along and ignores letter case, but leaves its siblings
    // alone.
    EXPECT_TRUE(deleteKey(HKEY_CLASSES_ROOT, ".XYZ"));
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, ".xyz\\sub"));
    EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, "mailto"));
}

TEST_F(RegistryTest, UserChangesSurviveAndSeedingHappensOnce)
{
    setString(HKEY_CURRENT_USER, kShellFolders, "Start Menu", "C:\\Other\\Start Menu");
    // A deleted seed value is the harder case: seeding that filled in whatever is absent on each
    // load would bring it back after the reset.
    deleteValue(HKEY_LOCAL_MACHINE, kShellFolders, "Common Desktop");
    Registry::reset();
    EXPECT_EQ(readString(HKEY_CURRENT_USER, kShellFolders, "Start Menu"), "C:\\Other\\Start Menu");
    EXPECT_FALSE(queryValue(HKEY_LOCAL_MACHINE, kShellFolders, "Common Desktop"));
}

TEST_F(RegistryTest, ADamagedStoreIsKeptAsideAndReseeded)
{
    readString(HKEY_CURRENT_USER, kShellFolders, "AppData");
    // The reset comes before the file is spoiled, so the next read has to load the broken text
    // instead of answering from memory.
    Registry::reset();
    TestEnv::writeFile(storeFile(), "{not json");
    EXPECT_EQ(readString(HKEY_CURRENT_USER, kShellFolders, "AppData"), WinPath::profileFolder() + "\\Application Data");
    EXPECT_EQ(TestEnv::readFile(storeFile() + ".damaged"), QByteArray("{not json"));
}

TEST_F(RegistryTest, ChangesOfAnotherProcessAreSeen)
{
    setString(HKEY_CURRENT_USER, "Software\\T", "v", "1");
    QByteArray json = TestEnv::readFile(storeFile());
    // This relies on the store's exact JSON spelling, with one space after the colon. Were that to
    // change, nothing would be replaced and the read below would still give 1.
    json.replace("\"data\": \"1\"", "\"data\": \"22\"");
    TestEnv::writeFile(storeFile(), json);
    EXPECT_EQ(readString(HKEY_CURRENT_USER, "Software\\T", "v"), "22");
}

// A change of the same size with the very same modification time, in place or by a replacement.
TEST_F(RegistryTest, ChangesOfAnotherProcessOfTheSameSizeAndTimeAreSeen)
{
    setString(HKEY_CURRENT_USER, "Software\\T", "v", "1");
    const QByteArray native = QFile::encodeName(storeFile());
    // Taken once, before the loop, so both rounds put back the same times. The values are one
    // character each, so the size stays equal too, and neither size nor modification time gives
    // the change away.
    struct stat before{};
    ASSERT_EQ(::stat(native.constData(), &before), 0);
    struct Case {
        const char *value;
        bool replace;
    } cases[] = {{"2", false}, {"3", true}};
    QByteArray previous = "\"data\": \"1\"";
    for (const Case &c : cases) {
        // Index 9 is the value itself: the quoted word data takes 0 to 5, then come the colon, the
        // space and the opening quote. The read also makes sure the old value has been seen before
        // the file changes.
        ASSERT_EQ(readString(HKEY_CURRENT_USER, "Software\\T", "v"), QString::fromLatin1(previous.mid(9, 1)));
        QByteArray json = TestEnv::readFile(storeFile());
        const QByteArray next = QByteArray("\"data\": \"") + c.value + "\"";
        json.replace(previous, next);
        previous = next;
        const QByteArray written = c.replace ? native + ".new" : native;
        QFile f(QFile::decodeName(written));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
        f.close();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, written.constData(), times, 0), 0);
        // The times are set before the rename, so the new file appears under the store's name
        // already carrying the old modification time.
        if (c.replace)
            ASSERT_EQ(::rename(written.constData(), native.constData()), 0);
        EXPECT_EQ(readString(HKEY_CURRENT_USER, "Software\\T", "v"), QString::fromLatin1(c.value)) << c.value;
    }
}

TEST(ExpandEnvironment, Variables)
{
    qputenv("TOVREL_TEST_VAR", "abc");
    // An unknown name stays as written, and its closing percent sign may open the next reference:
    // in %NO_SUCH%TOVREL_TEST_VAR% the first name is unknown, so %NO_SUCH is copied and the second
    // percent sign starts %TOVREL_TEST_VAR%, which gives %NO_SUCHabc. A lone sign or an empty pair
    // is plain text.
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"%TOVREL_TEST_VAR%\\x", "abc\\x"},
        {"%tovrel_test_var%", "abc"},
        {"%SystemRoot%\\system32", "C:\\Windows\\system32"},
        {"%NO_SUCH_VAR_X%", "%NO_SUCH_VAR_X%"},
        {"100% sure", "100% sure"},
        {"%NO_SUCH%TOVREL_TEST_VAR%", "%NO_SUCHabc"},
        {"%%", "%%"},
        {"plain", "plain"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandEnvironmentStrings(c.in), c.out) << c.in;
    EXPECT_EQ(ExpandEnvironmentStrings("%USERPROFILE%"), WinPath::profileFolder());
}

TEST_F(RegistryTest, OwnClassesAreRegisteredInTheProgramFolder)
{
    const QString clsid = readString(HKEY_CLASSES_ROOT, "Quenta.cQuenta\\CLSID", "");
    // Stops here when no class id is found, since the key path below is built from it.
    ASSERT_TRUE(clsid.startsWith("{"));
    EXPECT_EQ(readString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InProcServer32", ""),
              WinPath::fromNative(QCoreApplication::applicationDirPath()) + "\\quenta.dll");
    EXPECT_NE(readString(HKEY_CLASSES_ROOT, "TovrelMail.Perivo\\CLSID", ""), clsid);
    EXPECT_EQ(readString(HKEY_CLASSES_ROOT, "Kervo.vcard\\CLSID", ""), "");
}

// A value read before a change answers what the change left, whoever made it.
TEST_F(RegistryTest, ValuesReadBeforeAChangeAnswerTheChange)
{
    const QString key = "Software\\Tovrel\\Seen";
    auto text = [&] {
        const auto v = queryValue(HKEY_CURRENT_USER, key, "v");
        return v ? v->text : QStringLiteral("<none>");
    };
    // The steps run in order on one key, each starting from what the one before left, so moving
    // one can change what a later step tests.
    const struct {
        const char *what;
        std::function<void()> change;
        QString after;
    } cases[] = {
        {"set", [&] { setString(HKEY_CURRENT_USER, key, "v", "1"); }, "1"},
        {"set again", [&] { setString(HKEY_CURRENT_USER, key, "V", "2"); }, "2"},
        {"dword", [&] { setDword(HKEY_CURRENT_USER, key, "v", 7); }, ""},
        {"value deleted", [&] { deleteValue(HKEY_CURRENT_USER, key, "v"); }, "<none>"},
        {"set in another spelling", [&] { setString(HKEY_CURRENT_USER, "software\\TOVREL\\seen", "v", "3"); }, "3"},
        {"key deleted", [&] { deleteKey(HKEY_CURRENT_USER, "Software\\Tovrel"); }, "<none>"},
        {"another process",
         [&] {
             setString(HKEY_CURRENT_USER, key, "v", "4");
             // Reads 4 first, so that the rewrite of the file meets a value already seen.
             text();
             QByteArray json = TestEnv::readFile(storeFile());
             json.replace("\"data\": \"4\"", "\"data\": \"555\"");
             TestEnv::writeFile(storeFile(), json);
         },
         "555"},
        {"store removed", [&] { QFile::remove(storeFile()); }, "<none>"},
    };
    for (const auto &c : cases) {
        // Reads before each change; without it a stale remembered answer could go unnoticed.
        text();
        c.change();
        EXPECT_EQ(text(), c.after) << c.what;
    }
}
