// The option picker: geometry of its rows, the first selection, OK and Отмена driven through the
// window's controls, a single option answered without a window, and pictures that select.

#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/OleColor.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/windows/cSelectOption.h"
#include "Quenta/windows/frmSelectOption.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Clicks a control of the picker's window once it is shown.
void clickWhenShown(frmSelectOption *form, const std::function<QAbstractButton *()> &which)
{
    // Polls instead of clicking directly, because Show() returns only after the window is
    // answered. This must be called before Show(), so that the timer fires while Show() waits;
    // each tick does nothing until the window is visible.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [form, which, timer] {
        if (!form->isVisible())
            return;
        // Stopped before the callback, since a callback may run the event loop itself, as the
        // close test does with processEvents(), and another tick would then click twice.
        // deleteLater() is used because the timer is still emitting the signal that runs this
        // lambda.
        timer->stop();
        timer->deleteLater();
        which()->click();
    });
    timer->start(10);
}

TEST(cSelectOptionTest, OneOptionAnswersAtOnce)
{
    cSelectOption picker;
    picker.AddOption(QStringLiteral("Отправить в Архив"));
    picker.Show();
    // A lone option counts as chosen: Value becomes 1, and the list is emptied just as after an
    // answered window.
    EXPECT_EQ(picker.Value, 1);
    EXPECT_FALSE(picker.Cancel);
    EXPECT_EQ(picker.OptionsCount, 0);
    EXPECT_FALSE(picker.window()->isVisible());
}

TEST(cSelectOptionTest, RowsStandBelowEachOtherAndTheButtonsBelowTheLast)
{
    cSelectOption picker;
    picker.Value = 2;
    for (const char *c : {"Один", "Два", "Три"})
        picker.AddOption(QString::fromUtf8(c));
    frmSelectOption *form = picker.window();
    // In twips: the rows are 375 apart, and the buttons checked below stand at 1635, which is 435
    // under the last row's 1200. The tolerance of 16 covers rounding to whole pixels, one pixel
    // being 15 twips at 96 dpi.
    const double tops[3] = {450, 825, 1200};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(form->Options(i)->Top(), tops[i - 1], 16) << i;
        EXPECT_NEAR(form->Options(i)->Left(), 120, 16);
        EXPECT_NEAR(form->Options(i)->Width(), 4815, 16);
    }
    clickWhenShown(form, [form] { return form->cmdOK(); });
    picker.Show();
    EXPECT_NEAR(form->cmdOK()->Top(), 1635, 16);
    EXPECT_NEAR(form->cmdCancel()->Top(), 1635, 16);
    EXPECT_FALSE(picker.Cancel);
    EXPECT_EQ(picker.Value, 2);
    // The window is cut back to its first row for the next use.
    EXPECT_EQ(form->loadedOptions(), 1);
    EXPECT_EQ(form->Caption(), QStringLiteral("Выбор действия"));
}

TEST(cSelectOptionTest, AValueOutOfRangeSelectsTheFirstAndCancelGivesZero)
{
    cSelectOption picker;
    picker.Value = 5;
    picker.Title = QStringLiteral("Архив");
    picker.Prompt = QStringLiteral("Что сделать с проектом?");
    picker.AddOption(QStringLiteral("Отправить"));
    picker.AddOption(QStringLiteral("Восстановить"));
    frmSelectOption *form = picker.window();
    bool firstSelected = false;
    // The selection is read while the window is up, because after Cancel Value is 0 and no longer
    // tells which row was preselected. With two options the preset 5 has to fall back to row 1.
    clickWhenShown(form, [form, &firstSelected] {
        firstSelected = form->Options(1)->Value();
        return form->cmdCancel();
    });
    picker.Show();
    EXPECT_TRUE(firstSelected);
    EXPECT_TRUE(picker.Cancel);
    EXPECT_EQ(picker.Value, 0);
    EXPECT_EQ(form->Caption(), QStringLiteral("Архив"));
    EXPECT_EQ(form->lblPrompt()->Caption(), QStringLiteral("Что сделать с проектом?"));
}

TEST(cSelectOptionTest, PicturesMoveTheOptionsRightAndSelectTheirOption)
{
    Forms::ImageList images;
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::red);
    images.Add(QStringLiteral("Arc"), Forms::Picture(QPixmap::fromImage(img)));
    cSelectOption picker;
    picker.Imagelist = &images;
    picker.AddOption(QStringLiteral("Отправить"), QStringLiteral("Arc"));
    // This key is not in the list, yet the row still gets a visible picture box as wide as the
    // list's images, and its option moves right to make room.
    picker.AddOption(QStringLiteral("Восстановить"), QStringLiteral("Missing"));
    frmSelectOption *form = picker.window();
    // At 15 twips per pixel w is 240, so the option starts 300 twips right of its picture's left
    // edge.
    const double w = 16 * Forms::Twips::perPixelX();
    EXPECT_NEAR(form->Image1(2)->Width(), w, 16);
    EXPECT_NEAR(form->Options(2)->Left(), form->Image1(2)->Left() + w * 1.25, 16);
    EXPECT_TRUE(form->Image1(2)->isVisibleTo(form));
    clickWhenShown(form, [form] {
        // No Value was set, so without this signal OK would answer 1; the 2 expected below comes
        // from the picture's click.
        emit form->Image1(2)->Click();
        return form->cmdOK();
    });
    picker.Show();
    EXPECT_EQ(picker.Value, 2);
    EXPECT_EQ(picker.OptionsCount, 0);
    EXPECT_TRUE(picker.Imagelist.isNull());
}

// An option's picture stands on the window's ground: what of it has the box's back colour is
// left out.
TEST(cSelectOptionTest, APictureStandsOnTheWindowsGround)
{
    cSelectOption picker;
    frmSelectOption *form = picker.window();
    const QColor ground = Forms::oleColor(form->Image1(1)->BackColor());
    // RGB32 carries no alpha, so the transparent corner expected at (0, 0) has to come from
    // matching the ground colour. The red square covers pixels 6 to 9 both ways and so holds the
    // probe at (7, 7).
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(ground);
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x)
            img.setPixelColor(x, y, Qt::red);
    Forms::ImageList images;
    images.Add(QStringLiteral("Arc"), Forms::Picture(QPixmap::fromImage(img), Forms::Picture::vbPicTypeBitmap));
    picker.Imagelist = &images;
    picker.AddOption(QStringLiteral("Отправить"), QStringLiteral("Arc"));
    const Forms::Picture shown = form->Image1(1)->Picture();
    EXPECT_EQ(shown.type(), Forms::Picture::vbPicTypeIcon);
    const QImage kept = shown.pixmap().toImage();
    EXPECT_EQ(kept.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(kept.pixelColor(7, 7), QColor(Qt::red));
}

// A close request (the window manager's close, Alt+F4) is refused: the window stays shown, cut
// back to its first row, until "OK" or "Отмена" answers.
TEST(cSelectOptionTest, ACloseRequestIsRefusedAndCutsTheRowsBack)
{
    cSelectOption picker;
    for (const char *c : {"Один", "Два", "Три"})
        picker.AddOption(QString::fromUtf8(c));
    frmSelectOption *form = picker.window();
    bool shownAfterClose = false;
    int rowsAfterClose = 0;
    clickWhenShown(form, [form, &shownAfterClose, &rowsAfterClose] {
        EXPECT_FALSE(form->close());
        QApplication::processEvents();
        shownAfterClose = form->isVisible();
        rowsAfterClose = form->loadedOptions();
        return form->cmdOK();
    });
    picker.Show();
    EXPECT_TRUE(shownAfterClose);
    EXPECT_EQ(rowsAfterClose, 1);
    EXPECT_FALSE(picker.Cancel);
    EXPECT_EQ(picker.Value, 1);
}

TEST(cSelectOptionTest, AModalShowGoesThroughTheBoxLayer)
{
    cSelectOption picker;
    picker.AddOption(QStringLiteral("А"));
    picker.AddOption(QStringLiteral("Б"));
    // The answer is registered before the call, because a modal Show(1) takes its result from the
    // box layer and no button is clicked here. OptionNumber 2 arrives as Value 2.
    TestEnv::boxes().answerDialog(frmSelectOption::kName, {{QStringLiteral("Cancel"), false}, {QStringLiteral("OptionNumber"), 2}});
    picker.Show(1);
    EXPECT_EQ(picker.Value, 2);
    EXPECT_FALSE(picker.Cancel);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].arguments.value(QStringLiteral("Options")).toStringList(),
              (QStringList{QStringLiteral("А"), QStringLiteral("Б")}));
}

} // namespace

namespace {

TEST(cSelectOptionTest, CentredOnTheOwnersSizeWhereverItStands)
{
    QWidget owner;
    // The owner stands away from the screen's corner on purpose: the expected left is 12000 / 2 -
    // width / 2, with nothing added for its 200 pixels. A window 5000 twips wide would stand at
    // 3500.
    owner.move(200, 100);
    owner.resize(Forms::Twips::toPixelsX(12000), Forms::Twips::toPixelsY(8000));
    cSelectOption picker;
    picker.StartUpPosition = 1;
    picker.AddOption(QStringLiteral("А"));
    picker.AddOption(QStringLiteral("Б"));
    frmSelectOption *form = picker.window();
    double left = -1, top = -1, width = 0, height = 0;
    clickWhenShown(form, [&] {
        left = form->Left();
        top = form->Top();
        width = form->Width();
        height = form->Height();
        return form->cmdOK();
    });
    picker.Show(0, &owner);
    EXPECT_NEAR(left, 12000 / 2.0 - width / 2, 32);
    EXPECT_NEAR(top, 8000 / 2.0 - height / 2, 32);
}

} // namespace
