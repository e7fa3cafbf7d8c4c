// The panels drawn by the shell's item painter in a real main window built offscreen: rows
// rendered to an image and the pixels that matter checked (selection colour, icon position,
// focus rectangle), and the scroll handling of the panels (icon pass, name column measured
// only when its texts change, the ends of the List view, the side panels left alone).

#include "Mirvane/Mirvane.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Forms/OleColor.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/PanelIcons.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QScrollBar>
#include <QTreeView>
#include <QListView>
#include <gtest/gtest.h>

namespace {

class PaintWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        qputenv("TOVREL_VISUAL_STYLE", "off");
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_form = std::make_unique<Form1>();
        m_form->show();
        m_form->setWidth(12000);
        m_form->setHeight(8000);
        QApplication::processEvents();
        m_form->Form_Resize();
        for (int n = 1; n <= 4; ++n) {
            while (lv(n)->ColumnHeaders().Count() < Panels::ColumnCount)
                lv(n)->ColumnHeaders().Add(0, {}, QStringLiteral("c"), 1000);
            panels().panel[n].largeIconOnly = 0;
            panels().SetPanelImageLists(n);
            lv(n)->setBackColor(Forms::RGB(255, 255, 255));
            lv(n)->setForeColor(0);
        }
    }
    void TearDown() override
    {
        m_form.reset();
        QuentaSettings::setAppPath(QString());
        qunsetenv("TOVREL_VISUAL_STYLE");
    }
    ShellPanels &panels() { return m_form->panels(); }
    Forms::ListView *lv(int n) { return m_form->ListView1(n); }
    static Forms::ListItem *row(Forms::ListView *list, const QString &kind, const QString &text)
    {
        Forms::ListItem *it = list->ListItems().Add(0, {}, text, kind, kind);
        it->setSubItems(1, QStringLiteral("txt"));
        it->setSubItems(2, QStringLiteral("1 024"));
        return it;
    }
    QRect cellOf(Forms::ListView *list, Forms::ListItem *item, int column = 0)
    {
        QAbstractItemView *v = list->View() == Forms::ListView::lvwReport ? static_cast<QAbstractItemView *>(list->reportView())
                                                                          : list->iconView();
        return v->visualRect(list->model()->indexOf(item, column));
    }
    static QImage shot(Forms::ListView *list)
    {
        QAbstractItemView *v = list->View() == Forms::ListView::lvwReport ? static_cast<QAbstractItemView *>(list->reportView())
                                                                          : list->iconView();
        return v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The kind image a row shows, as the list holds it (16 px).
    QImage kindImage(int n, const QString &key)
    {
        Forms::ImageList *small = panels().SmallImages(n);
        return small->iconAt(small->IndexOf(key)).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // An opaque pixel of an image and where it is.
    static QPoint opaquePixel(const QImage &img)
    {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) == 255)
                    return {x, y};
        return {-1, -1};
    }
    static bool near(const QColor &a, const QColor &b)
    {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
    }
    static bool dotted(const QImage &img, int x, int y0, int y1)
    {
        int dark = 0;
        for (int y = y0; y <= y1; ++y)
            if (qGray(img.pixel(x, y)) < 80)
                ++dark;
        return dark >= (y1 - y0) / 3;
    }
    void focus(Forms::ListView *list)
    {
        m_form->activateWindow();
        list->currentView()->setFocus();
        QApplication::processEvents();
    }

    QString m_app;
    std::unique_ptr<Form1> m_form;
};

TEST_F(PaintWindowTest, EveryPanelIsDrawnByTheShellsPainter)
{
    Mirvane m;
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(m.isRegistered(lv(n))) << n;
        EXPECT_TRUE(bool(lv(n)->itemPainter())) << n;
    }
}

TEST_F(PaintWindowTest, SelectionColourIconPlaceAndFocusRectangleInTheReportView)
{
    Forms::ListView *list = lv(1);
    list->setView(Forms::ListView::lvwReport);
    Forms::ListItem *a = row(list, QStringLiteral("CloseFold"), QStringLiteral("Папка"));
    Forms::ListItem *b = row(list, QStringLiteral("CloseFold"), QStringLiteral("Отчёт"));
    QApplication::processEvents();
    b->setSelected(true);
    list->setSelectedItem(b);
    focus(list);
    ASSERT_TRUE(list->HasFocus());
    const QImage img = shot(list);

    // The unselected row: its kind image drawn with its alpha at the top left of its cell.
    const QImage kind = kindImage(1, QStringLiteral("CloseFold"));
    const QPoint at = opaquePixel(kind);
    ASSERT_GE(at.x(), 0);
    const QRect ra = cellOf(list, a);
    EXPECT_EQ(img.pixel(ra.topLeft() + at), kind.pixel(at) | 0xFF000000);

    // The selected row: the highlight colour behind its label, the text beside the icon.
    const QRect rb = cellOf(list, b);
    const QColor highlight = Forms::oleColor(Forms::vbHighlight);
    const int textRight = rb.left() + 16 + list->StringWidth(QStringLiteral("Отчёт")) + 8;
    EXPECT_EQ(QColor(img.pixel(textRight - 2, rb.center().y())).rgb(), highlight.rgb());
    // Past the text's width and 8 pixels the row is not filled (no FullRowSelect).
    EXPECT_EQ(QColor(img.pixel(textRight + 4, rb.center().y())), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(cellOf(list, b, 1).center())), QColor(Qt::white));
    // The selected icon is blended with the highlight colour.
    EXPECT_NE(img.pixel(rb.topLeft() + at), kind.pixel(at) | 0xFF000000);

    // The focus rectangle: the name column after the icon, dotted on its left and right edges.
    EXPECT_TRUE(dotted(img, rb.left() + 16, rb.top(), rb.bottom()));
    EXPECT_TRUE(dotted(img, rb.right(), rb.top(), rb.bottom()));
    EXPECT_FALSE(dotted(img, ra.right(), ra.top(), ra.bottom()));  // not on the other row
}

TEST_F(PaintWindowTest, FullRowSelectionRunsThroughTheRowAndTheFocusFramesIt)
{
    Forms::ListView *list = lv(1);
    list->setView(Forms::ListView::lvwReport);
    list->setFullRowSelect(true);
    row(list, QStringLiteral("Any_File"), QStringLiteral("a"));
    Forms::ListItem *b = row(list, QStringLiteral("Any_File"), QStringLiteral("b"));
    QApplication::processEvents();
    b->setSelected(true);
    list->setSelectedItem(b);
    focus(list);
    const QImage img = shot(list);
    const QColor highlight = Forms::oleColor(Forms::vbHighlight);
    const QRect sub = cellOf(list, b, 1);

    // (the view's own row frame may tint the cells slightly)
    EXPECT_TRUE(near(QColor(img.pixel(sub.center().x(), sub.top() + 3)), highlight));
    // One rectangle over the row: its top edge runs through the sub-item cells, and its left
    // edge stands 2 pixels after the icon.
    int dark = 0;
    for (int x = sub.left(); x <= sub.right(); ++x)
        dark += qGray(img.pixel(x, sub.top())) < 80;
    EXPECT_GE(dark, sub.width() / 3);
    const QRect name = cellOf(list, b);
    EXPECT_TRUE(dotted(img, name.left() + 16 + 2, name.top(), name.bottom()));
    EXPECT_FALSE(dotted(img, sub.left() + 1, sub.top() + 1, sub.bottom() - 1));  // no frame per cell
}

TEST_F(PaintWindowTest, AnUnfocusedPanelShowsTheInactiveSelectionWithoutAFocusRectangle)
{
    Forms::ListView *list = lv(4);
    list->setView(Forms::ListView::lvwSmallIcon);
    list->setHideSelection(false);
    Forms::ListItem *b = row(list, QStringLiteral("Any_File"), QStringLiteral("Отчёт"));
    b->setBold(true);
    QApplication::processEvents();
    b->setSelected(true);
    list->setSelectedItem(b);
    focus(lv(1));
    ASSERT_FALSE(list->HasFocus());
    const QImage img = shot(list);
    const QRect r = cellOf(list, b);
    const QColor inactive = Forms::oleColor(0x8000000B);
    const int textRight = r.left() + 16 + list->StringWidth(QStringLiteral("Отчёт")) + 8;
    EXPECT_EQ(QColor(img.pixel(textRight - 2, r.center().y())).rgb(), inactive.rgb());
    EXPECT_FALSE(dotted(img, textRight - 1, r.top(), r.bottom()));

    // Selected outside the report view, a bold item is drawn in normal weight: its text is as
    // wide as the plain text.
    auto inkRight = [&](const QImage &shotImg) {
        int right = -1;
        for (int x = r.left() + 16; x < r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (qGray(shotImg.pixel(x, y)) < 80)
                    right = x;
        return right;
    };
    const int selectedInk = inkRight(img);
    b->setSelected(false);
    QApplication::processEvents();
    const int boldInk = inkRight(shot(list));
    EXPECT_GT(boldInk, selectedInk);
}

TEST_F(PaintWindowTest, AScrollMeasuresTheNameColumnOnlyWhenItsTextsChange)
{
    Forms::ListView *list = lv(1);
    list->setView(Forms::ListView::lvwReport);
    panels().panel[1].iconDone = true;
    for (int i = 0; i < 3000; ++i)
        row(list, QStringLiteral("Any_File"), QStringLiteral("файл %1").arg(i));
    QApplication::processEvents();
    Lvwscroll::instance().SetMaxColWidth(list);  // the listing's fit
    const qint64 measured = Lvwscroll::textsMeasured();
    for (int k = 0; k < 20; ++k) {
        list->ScrollBy(0, 40);
        QApplication::processEvents();
    }
    EXPECT_EQ(Lvwscroll::textsMeasured(), measured);
    // A changed text is measured, and the column follows it.
    const QString wide = QStringLiteral("гораздо более длинное имя файла, чем все прочие");
    list->ListItems().Item(7)->setText(wide);
    list->ScrollBy(0, 40);
    QApplication::processEvents();
    EXPECT_EQ(Lvwscroll::textsMeasured(), measured + 1);
    EXPECT_EQ(list->ColumnWidthPixels(0), list->StringWidth(wide) + 48);
    // The text goes again: the column narrows.
    list->ListItems().Item(7)->setText(QStringLiteral("x"));
    list->ScrollBy(0, 40);
    QApplication::processEvents();
    EXPECT_LT(list->ColumnWidthPixels(0), list->StringWidth(wide) + 48);
}

TEST_F(PaintWindowTest, ListViewEndsAndSidePanels)
{
    Forms::ListView *list = lv(1);
    list->setView(Forms::ListView::lvwList);
    panels().panel[1].iconDone = true;
    for (int i = 0; i < 800; ++i)
        row(list, QStringLiteral("Any_File"), QStringLiteral("f%1").arg(i));
    QApplication::processEvents();
    QScrollBar *bar = list->iconView()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QRect last = cellOf(list, list->ListItems().Item(800));
    EXPECT_TRUE(list->iconView()->viewport()->rect().intersects(last));
    // The name column was fitted on the scroll.
    EXPECT_EQ(list->ColumnWidthPixels(0), Lvwscroll::instance().MaxItemWidth(list));

    // Quick Launch: no column fitting, no icon pass.
    Forms::ListView *ql = lv(2);
    ql->setView(Forms::ListView::lvwReport);
    for (int i = 0; i < 50; ++i)
        row(ql, QStringLiteral("Any_File"), QStringLiteral("длинное имя ярлыка %1").arg(i));
    ql->SetColumnWidthPixels(0, 33);
    panels().panel[2].iconDone = false;
    ql->ScrollBy(0, 30);
    QApplication::processEvents();
    EXPECT_EQ(ql->ColumnWidthPixels(0), 33);
    EXPECT_FALSE(panels().panel[2].iconDone);
}

TEST_F(PaintWindowTest, IconViewLabelsThatFitAreDrawnWhole)
{
    Forms::ListView *list = lv(4);
    list->setView(Forms::ListView::lvwIcon);
    Forms::ListItem *dot = row(list, QStringLiteral("Root"), QStringLiteral("."));
    Forms::ListItem *dots = row(list, QStringLiteral("Root"), QStringLiteral("..."));
    QApplication::processEvents();
    const QImage img = shot(list);
    // The columns with ink below the icon: one dot, not a shortened "...".
    auto inked = [&](Forms::ListItem *item) {
        const QRect r = cellOf(list, item);
        int columns = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top() + 32; y <= r.bottom(); ++y)
                if (qGray(img.pixel(x, y)) < 200) {
                    ++columns;
                    break;
                }
        return columns;
    };
    EXPECT_GT(inked(dot), 0);
    EXPECT_LT(inked(dot), inked(dots));
}

} // namespace
