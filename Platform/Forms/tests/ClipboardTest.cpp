// File lists on the clipboard and in drags: Windows paths in, text/uri-list and the desktop's
// copied-files form out, and back from what other file managers put there.

#include "Platform/Core/VbError.h"
#include "Platform/Forms/DataObject.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Forms;

// Checks that file paths survive the trip through the clipboard and through drag data, in both
// directions. FileClipboard writes to and reads from the one application clipboard, so each Set
// call replaces what the one before it left there. DataObject is tried without the clipboard, on
// QMimeData built by hand. Reading yields two things: the paths in Windows form and a flag that
// tells a cut from a copy.
TEST(ClipboardTest, FileListRoundTripThroughTheClipboard)
{
    // The # and % in the second name have a meaning of their own in a URL, so it comes back whole
    // only if both are escaped on the way out.
    const QStringList paths = {QStringLiteral("C:\\home\\user\\Проект 1\\план.txt"), QStringLiteral("C:\\tmp\\a#b%c")};
    FileClipboard::SetFiles(paths);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_EQ(mime->urls().size(), 2);
    EXPECT_EQ(mime->urls().at(0).toLocalFile(), QStringLiteral("/home/user/Проект 1/план.txt"));
    EXPECT_EQ(mime->urls().at(1).toLocalFile(), QStringLiteral("/tmp/a#b%c"));
    const QByteArray gnome = mime->data(QStringLiteral("x-special/gnome-copied-files"));
    EXPECT_TRUE(gnome.startsWith("copy\nfile:///home/user/"));
    // Starts as true so that the false expected below proves GetFiles writes the flag for a copy
    // too.
    bool cut = true;
    EXPECT_EQ(FileClipboard::GetFiles(&cut), paths);
    EXPECT_FALSE(cut);
    EXPECT_TRUE(FileClipboard::HasFiles());

    FileClipboard::SetFiles(paths, true);
    EXPECT_EQ(FileClipboard::GetFiles(&cut), paths);
    EXPECT_TRUE(cut);

    FileClipboard::SetText(QStringLiteral("просто текст"));
    EXPECT_FALSE(FileClipboard::HasFiles());
    EXPECT_EQ(FileClipboard::GetText(), QStringLiteral("просто текст"));
}

TEST(ClipboardTest, ReadsWhatOtherFileManagersPut)
{
    struct Case {
        const char *name;
        std::function<QMimeData *()> make;
        QStringList files;
        bool cut;
    } cases[] = {
        {"uri-list only",
         [] {
             auto *m = new QMimeData;
             // The web address has no local path, so the expected list holds the hosts file alone.
             m->setUrls({QUrl::fromLocalFile(QStringLiteral("/etc/hosts")), QUrl(QStringLiteral("https://example.org/x"))});
             return m;
         },
         {QStringLiteral("C:\\etc\\hosts")}, false},
        {"gnome cut",
         [] {
             auto *m = new QMimeData;
             m->setData(QStringLiteral("x-special/gnome-copied-files"), "cut\nfile:///tmp/x%20y");
             return m;
         },
         {QStringLiteral("C:\\tmp\\x y")}, true},
        {"kde cut",
         [] {
             auto *m = new QMimeData;
             m->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/k"))});
             m->setData(QStringLiteral("application/x-kde-cutselection"), "1");
             return m;
         },
         {QStringLiteral("C:\\tmp\\k")}, true},
    };
    for (const Case &c : cases) {
        // The maker hands over a bare pointer; this owner frees it at the end of each round.
        std::unique_ptr<QMimeData> mime(c.make());
        bool cut = false;
        const DataObject data = DataObject::fromMimeData(mime.get(), &cut);
        EXPECT_EQ(data.Files(), c.files) << c.name;
        EXPECT_EQ(cut, c.cut) << c.name;
        EXPECT_TRUE(data.GetFormat(vbCFFiles)) << c.name;
    }
}

TEST(ClipboardTest, DataObjectFormats)
{
    DataObject data;
    EXPECT_FALSE(data.GetFormat(vbCFFiles));
    try {
        data.GetData(vbCFFiles);
        FAIL() << "no error";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), errDataFormatMissing);
    }
    data.Files() << QStringLiteral("C:\\a.txt");
    // The empty value only declares the format; GetData then takes the paths from Files().
    data.SetData({}, vbCFFiles);
    EXPECT_EQ(data.GetData(vbCFFiles).toStringList(), QStringList{QStringLiteral("C:\\a.txt")});
    // A drag with the format set but no paths carries nothing.
    DataObject empty;
    empty.SetData({}, vbCFFiles);
    std::unique_ptr<QMimeData> mime(empty.toMimeData());
    EXPECT_FALSE(mime->hasUrls());
}
