/*
 * Checks how list rows get icon keys from their file extension, against an icon file registered
 * under HKEY_CLASSES_ROOT. Each icon test first writes and registers that file, then lets the rows
 * be assigned directly or through an archive listing. The outcome is read in two places: the key
 * held by the row and the images added to the small or large image list of ArchiveWork.
 */
#include "ArchiveWork.h"

#include "tests/support/TestEnv.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/IconExtract.h"
#include "Tovrel/archives/windows/ExtensionIcons.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage solid(int size, QRgb colour)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(colour);
    return img;
}

// Registers an extension with an icon file of 16 and 32 pixels.
void registerExtension(const QString &ext)
{
    // The two sizes let a test tell by width which picture was taken: 16 for the small list, 32
    // for the large one.
    const QString ico = TestEnv::writeFile(QStringLiteral("icons/") + ext + QStringLiteral(".ico"),
                                           IconExtract::writeIco({solid(16, 0xFF102030), solid(32, 0xFF405060)}));
    using namespace Registry;
    setString(HKEY_CLASSES_ROOT, u'.' + ext, QString(), ext + QStringLiteral(".File"));
    // The lookup goes in two steps: ".tvl" names the class "tvl.File", and the DefaultIcon key of
    // that class names the file, with ",0" for its first icon.
    setString(HKEY_CLASSES_ROOT, ext + QStringLiteral(".File\\DefaultIcon"), QString(), WinPath::fromNative(ico) + QStringLiteral(",0"));
}

} // namespace

TEST(ExtensionIcons, TypeTextsGiveTheirExtension)
{
    // The text is lowered and cut at the first "?" or "&", so "asp?id=1&x" gives "asp" and a text
    // starting with " ?" gives nothing.
    struct Case {
        const char *type;
        const char *ext;
    } cases[] = {{"PDF", "pdf"}, {" ?файл без расширения", ""}, {"asp?id=1&x", "asp"}, {"php&a", "php"}, {"txt", "txt"}};
    for (const Case &c : cases)
        EXPECT_EQ(ExtensionIcons::extensionOfType(QString::fromUtf8(c.type)), QString::fromUtf8(c.ext)) << c.type;
}

TEST(ExtensionIcons, OneImagePerExtensionAndKindKeysKept)
{
    registerExtension(QStringLiteral("tvl"));
    ArchiveWork w;
    // The list already holds predefined images, so only the growth is compared.
    const int before = w.small->Count();
    auto *upper = w.addItem(1, QStringLiteral("A"), QStringLiteral("Any_File"), QStringLiteral("TVL"), false);
    auto *lower = w.addItem(1, QStringLiteral("b"), QStringLiteral("Any_File"), QStringLiteral("tvl?q=1"), false);
    auto *none = w.addItem(1, QStringLiteral("c"), QStringLiteral("Any_File"), QStringLiteral(" ?файл без расширения"), false);
    auto *unknown = w.addItem(1, QStringLiteral("d"), QStringLiteral("Any_File"), QStringLiteral("qqq"), false);
    auto *folder = w.addItem(1, QStringLiteral("e.tvl"), QStringLiteral("CloseFold"), QStringLiteral("tvl"), false);
    auto *url = w.addItem(1, QStringLiteral("f"), QStringLiteral("Any_File"), QStringLiteral("URL"), false);
    // With false the small images are filled and the large list keeps its count.
    ExtensionIcons::AssignExtensionIcons(w.list[1].get(), false);
    EXPECT_EQ(upper->SmallIcon(), QStringLiteral("tvl"));
    EXPECT_EQ(lower->SmallIcon(), QStringLiteral("tvl"));
    EXPECT_EQ(none->SmallIcon(), QStringLiteral("Any_File"));
    EXPECT_EQ(unknown->SmallIcon(), QStringLiteral("Any_File"));
    EXPECT_EQ(folder->SmallIcon(), QStringLiteral("CloseFold"));
    EXPECT_EQ(url->SmallIcon(), QStringLiteral("url"));  // the predefined image serves
    // "TVL" and "tvl?q=1" share one key and so one image; the other rows add none.
    EXPECT_EQ(w.small->Count(), before + 1);
    EXPECT_EQ(w.small->Item(QStringLiteral("tvl"))->Picture().size().width(), 16);
    EXPECT_EQ(w.large->Count(), before);
}

TEST(ExtensionIcons, IconViewTakesLargeImagesAndArchiveListingsGetThem)
{
    registerExtension(QStringLiteral("tvl"));
    ArchiveWork w;
    const QString archive = QDir(TestEnv::home()).filePath(QStringLiteral("i.zip"));
    ASSERT_TRUE(ArchiveWork::pythonZip(archive, {QStringLiteral("note.TVL"), QStringLiteral("plain")}));
    // The view is set before the archive is opened, because the listing picks the image size while
    // it fills the rows.
    w.list[4]->setView(0);
    PanelArchives panels(w.table, w);
    panels.setPanelList(4, w.list[4].get());
    ASSERT_TRUE(panels.OpenArchiveFile(4, WinPath::fromNative(archive), QStringLiteral("i.zip")));
    Forms::ListItem *note = nullptr;
    for (Forms::ListItem *item : w.list[4]->ListItems())
        if (item->Text() == QStringLiteral("note"))
            note = item;
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Icon(), QStringLiteral("tvl"));
    EXPECT_EQ(w.large->Item(QStringLiteral("tvl"))->Picture().size().width(), 32);
    // The next listing drops the extension images after the predefined ones.
    panels.arcFO(4).CurrentDir(QString());
    EXPECT_EQ(note == nullptr, false);
    EXPECT_TRUE(w.large->Exists(QStringLiteral("tvl")));  // fetched again for the new listing
}
