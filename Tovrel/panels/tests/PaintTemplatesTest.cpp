// Template lists with file icons: the texts of a template list (filling, joining, cleaning,
// typed additions), icons given lazily from real files into the list's own cache while the
// items keep the generic key, the walk over the visible items, and deleting the selection.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cQuenta.h"
#include "Platform/Forms/Form.h"
#include "Tovrel/dialogs/frmSelectFile.h"
#include "Tovrel/panels/windows/PanelPaintTemplates.h"
#include "tests/support/TestEnv.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

class PaintTemplatesTest : public testing::Test {
protected:
    void SetUp() override
    {
        QPixmap generic(16, 16);
        generic.fill(Qt::gray);
        images.Add(QStringLiteral("Any_File"), Forms::Picture(generic, Forms::Picture::vbPicTypeIcon));
        list.setSmallIcons(&images);
        list.setView(Forms::ListView::lvwReport);
        list.ColumnHeaders().Add(0, {}, QStringLiteral("Шаблон"), 1500);
        list.resize(300, 200);
        folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("work")));
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(qRgba(255, 0, 0, 255));
        ASSERT_TRUE(red.save(TestEnv::home() + QStringLiteral("/work/Tool.ico"), "ICO"));
        TestEnv::writeFile(QStringLiteral("work/a.txt"), "x");
    }
    QStringList texts()
    {
        QStringList out;
        for (const Forms::ListItem *it : list.ListItems())
            out << it->Text();
        return out;
    }
    QString shownKey(int n)
    {
        const int at = list.ListItems().Item(n)->DisplayedImage();
        return at > 0 ? images.Item(at)->Key() : QString();
    }

    Forms::ImageList images;
    Forms::ListView list;
    QString folder;
};

TEST_F(PaintTemplatesTest, TemplateTextsFillJoinAndClean)
{
    struct Case {
        const char *text;
        QStringList items;
    } cases[] = {
        {"", {"*.*"}},
        {"  ", {"*.*"}},
        {"*.doc, *.txt", {"*.doc", " *.txt"}},
        {"*.doc,,*.txt", {"*.doc", "", "*.txt"}},
        {"*.doc,", {"*.doc", ""}},
    };
    for (const Case &c : cases) {
        WorkProp::FillTemplateList(QString::fromUtf8(c.text), &list);
        EXPECT_EQ(texts(), c.items) << c.text;
        for (const Forms::ListItem *it : list.ListItems())
            EXPECT_EQ(it->SmallIcon(), QStringLiteral("Any_File"));
    }
    WorkProp::FillTemplateList(QStringLiteral("*.doc,*.txt"), &list);
    EXPECT_EQ(WorkProp::JoinListItems(&list), QStringLiteral("*.doc,*.txt"));
    WorkProp::FillTemplateList(QStringLiteral("x"), &list);
    list.ListItems().Clear();
    EXPECT_EQ(WorkProp::JoinListItems(&list), QString());
    EXPECT_EQ(WorkProp::CleanTemplateText(QStringLiteral("  \"*.doc;*.txt\"  ")), QStringLiteral("*.doc *.txt"));
    EXPECT_EQ(WorkProp::IconKeyOf(QStringLiteral("Notepad.EXE")), QStringLiteral("notepad.exe"));
    EXPECT_EQ(WorkProp::IconKeyOf(QStringLiteral("*.Doc")), QStringLiteral(".doc"));
    EXPECT_EQ(WorkProp::IconKeyOf(QStringLiteral("README")), QStringLiteral("."));
}

TEST_F(PaintTemplatesTest, IconsComeFromTheFilesOnceAndTheItemsKeepTheGenericKey)
{
    WorkProp::FillTemplateList(QStringLiteral("*.*,Tool.ico,*.exe,*.txt,tool.ico"), &list);
    int start = 0;
    WorkProp::IconsForVisibleItems(start, folder, &list);
    EXPECT_EQ(start, 0);  // every item fits: the start stays
    EXPECT_EQ(shownKey(1), QString());              // a template keeps the generic picture
    EXPECT_EQ(shownKey(2), QStringLiteral("tool.ico"));  // the file's own icon
    EXPECT_EQ(QColor(images.Item(QStringLiteral("tool.ico"))->Picture().pixmap().toImage().pixel(8, 8)), QColor(Qt::red));
    EXPECT_EQ(shownKey(3), QString());              // "*.exe": no file of its own
    EXPECT_EQ(shownKey(5), QStringLiteral("tool.ico"));  // the same name again: from the cache
    QImage typeIcon;
    if (cQuenta::instance().ExtractIconbyFileExtension2(QStringLiteral("txt"), &typeIcon) == 1)
        EXPECT_EQ(shownKey(4), QStringLiteral(".txt"));  // the type's registered icon
    for (const Forms::ListItem *it : list.ListItems())
        EXPECT_EQ(it->SmallIcon(), QStringLiteral("Any_File"));
    // A second walk handles the same items again and finds their icons in the cache.
    const int cached = images.Count();
    WorkProp::IconsForVisibleItems(start, folder, &list);
    EXPECT_EQ(images.Count(), cached);
    EXPECT_EQ(shownKey(2), QStringLiteral("tool.ico"));
    // No folder: nothing; a refill empties the cache but its first picture.
    WorkProp::FillTemplateList(QStringLiteral("Tool.ico"), &list);
    EXPECT_EQ(images.Count(), 1);
    WorkProp::SetItemFileIcon(1, QString(), &list);
    EXPECT_EQ(shownKey(1), QString());
    WorkProp::RefreshTemplateIcons(folder, &list);
    EXPECT_EQ(shownKey(1), QStringLiteral("tool.ico"));
}

TEST_F(PaintTemplatesTest, TypedTemplatesGoAfterTheSelectionAndDeletingMovesIt)
{
    WorkProp::FillTemplateList(QStringLiteral("*.a,*.b,*.c"), &list);
    list.ListItems().Item(1)->setSelected(true);
    list.setSelectedItem(list.ListItems().Item(1));
    TestEnv::boxes().answerInput(QStringLiteral(" *.x , , *.y;"), QStringLiteral("Введите шаблон или имя файла:"));
    WorkProp::AddTemplateItem(folder, &list, QString());
    EXPECT_EQ(texts(), (QStringList{"*.a", "*.x", "*.y", "*.b", "*.c"}));
    ASSERT_TRUE(list.SelectedItem());
    EXPECT_EQ(list.SelectedItem()->Text(), QStringLiteral("*.y"));
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().back().title, QStringLiteral("Добавление шаблона"));

    // Cancelled: nothing added. A picked file's name goes in as it is, with its icon.
    TestEnv::boxes().answerInput(QString());
    WorkProp::AddTemplateItem(folder, &list, QString());
    EXPECT_EQ(list.ListItems().Count(), 5);
    WorkProp::AddTemplateItem(folder, &list, QStringLiteral("Tool.ico"));
    EXPECT_EQ(list.ListItems().Item(4)->Text(), QStringLiteral("Tool.ico"));
    EXPECT_EQ(shownKey(4), QStringLiteral("tool.ico"));

    // Deleting the selected item selects the one that takes its place.
    WorkProp::DeleteSelectedListItem(&list);
    EXPECT_EQ(texts(), (QStringList{"*.a", "*.x", "*.y", "*.b", "*.c"}));
    ASSERT_TRUE(list.SelectedItem());
    EXPECT_EQ(list.SelectedItem()->Text(), QStringLiteral("*.b"));
    list.SelectedItem()->setSelected(false);
    list.setSelectedItem(nullptr);
    WorkProp::DeleteSelectedListItem(&list);  // no selection: nothing
    EXPECT_EQ(list.ListItems().Count(), 5);
}

TEST_F(PaintTemplatesTest, TheFilePickerGivesItsFilesAndTheChosenOnesTheirIcons)
{
    Dialogs::frmSelectFile picker(&images);
    picker.Path = folder;
    Forms::Load(&picker);
    Forms::ListView *all = picker.ListView1;
    ASSERT_EQ(all->ListItems().Count(), 2);
    Forms::ListItem *tool = all->FindItem(QStringLiteral("Tool.ico"));
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->SmallIcon(), QStringLiteral("Any_File"));
    ASSERT_GT(tool->DisplayedImage(), 0);
    EXPECT_EQ(images.Item(tool->DisplayedImage())->Key(), QStringLiteral("tool.ico"));
    // The picker opens on its first file selected; the choice is this file alone.
    all->setSelectedItem(nullptr);
    tool->setSelected(true);
    picker.moveRight();
    ASSERT_EQ(picker.ListView2->ListItems().Count(), 1);
    EXPECT_EQ(picker.ListView2->ListItems().Item(1)->DisplayedImage(), tool->DisplayedImage());
    Forms::Unload(&picker);
}

} // namespace
