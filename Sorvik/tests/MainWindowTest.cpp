// The letter manager's main window: the filter shared by both panels, kept until it is applied,
// and the layout of the panels and the preview.

#include "Sorvik/Form1.h"
#include "Sorvik/MDIForm1.h"
#include "Sorvik/frmView.h"
#include "Perivo/tests/MailDbFixture.h"

#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"

#include <QApplication>

#include "tests/support/UserInput.h"

namespace {

// Drives a real main window on top of the mail database fixture and checks its filter toolbar, its
// layout and its preview. A new window is built and shown for each test, and pending events are
// processed before the test body starts. The tests act through button clicks, resizes and
// simulated drags, then read the result back from the panels and the preview. After a resize or a
// close, events must be processed before the state is read.
class MainWindowTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        m_form = std::make_unique<Sorvik::MDIForm1>(false);
        m_form->Show();
        QApplication::processEvents();
    }
    // Destroyed with the fixture object, so after TearDown() has run but before the MailDb part is
    // destructed.
    std::unique_ptr<Sorvik::MDIForm1> m_form;
};

TEST_F(MainWindowTest, TheFilterChangesOnlyWhenApplied)
{
    Sorvik::MDIForm1 &f = *m_form;
    const QStringList keys = {"Folder", "Relative", "Pack", "Del", "Inbox", "Outbox", "Sent", "Rough copies"};
    for (const QString &key : keys)
        EXPECT_EQ(f.filterOf(key), key == u"Del" ? 0 : 1) << key.toStdString();
    EXPECT_EQ(f.Toolbar2->Buttons().Item(QStringLiteral("Del"))->Value(), Forms::Button::tbrUnpressed);

    // "Del" pressed: the value and the button's look change, the panels are not listed again.
    f.frmLeft->ListView1->ListItems().Add(0, {}, QStringLiteral("stale"));
    // The "stale" row is a marker: a new listing would drop it, so its presence tells whether the
    // panel was listed again.
    f.Toolbar2->ClickButton(QStringLiteral("Del"));
    EXPECT_EQ(f.filterOf(QStringLiteral("Del")), 1);
    EXPECT_EQ(f.Toolbar2->Buttons().Item(QStringLiteral("Del"))->Value(), Forms::Button::tbrPressed);
    // A count of 1 also relies on the left panel being empty before the marker was added.
    EXPECT_EQ(f.frmLeft->ListView1->ListItems().Count(), 1);

    // The last button applies it: both panels are listed again.
    f.Toolbar2->ClickButton(QStringLiteral("Filtr"));
    Forms::ListItemCollection &items = f.frmLeft->ListView1->ListItems();
    // List items are numbered from 1, so the loop includes Count() itself.
    for (int i = 1; i <= items.Count(); ++i)
        EXPECT_NE(items.Item(i)->Text(), QStringLiteral("stale"));
    EXPECT_EQ(f.filterOf(QStringLiteral("Del")), 1);
}

TEST_F(MainWindowTest, PanelsFillTheUpperTwoThirdsAndThePreviewTheRest)
{
    Sorvik::MDIForm1 &f = *m_form;
    // The last size is below the minimum width, so the window has to stay at 500 or more and the
    // layout must still hold.
    for (const QSize size : {QSize(900, 600), QSize(1200, 800), QSize(300, 200)}) {
        f.resize(size);
        QApplication::processEvents();
        EXPECT_GE(f.width(), 500) << "never smaller than at load";
        const QRect l = f.frmLeft->geometry(), r = f.frmRight->geometry(), v = f.View->geometry();
        EXPECT_EQ(l.left(), 0);
        // QRect::right() is left + width - 1, hence the + 1: a panel at 0 with width 450 has
        // right() 449, and its neighbour starts at 450.
        EXPECT_EQ(l.right() + 1, r.left());
        EXPECT_EQ(r.right() + 1, f.client()->width());
        EXPECT_EQ(l.height(), r.height());
        EXPECT_EQ(v.top(), l.bottom() + 1);
        EXPECT_EQ(v.width(), f.client()->width());
        // The tolerance absorbs rounding: of 600 pixels in total, the panels may take 388 to 412.
        EXPECT_NEAR(double(l.height()) / (l.height() + v.height()), 2.0 / 3.0, 0.02);
    }
    // The active side follows the preview's tag.
    EXPECT_EQ(f.GetPanel(f.activeSide(), true), f.frmLeft);
    f.View->setTag(QStringLiteral("1"));
    EXPECT_EQ(f.GetPanel(f.activeSide(), true), f.frmRight);
    EXPECT_EQ(f.GetPanel(f.activeSide(), false), f.frmLeft);
}

// The left panel's border is sizable: the right panel and the preview follow its edges; the
// next resize of the main window halves the width again.
TEST_F(MainWindowTest, DraggingTheLeftPanelsEdgesMovesTheRightPanelAndThePreview)
{
    Sorvik::MDIForm1 &f = *m_form;
    f.resize(900, 600);
    QApplication::processEvents();
    ASSERT_FALSE(f.frmRight->findChild<QWidget *>(QStringLiteral("rightEdge"))) << "the right panel's border is fixed";
    const QRect before = f.frmLeft->geometry(), view = f.View->geometry();
    const struct {
        const char *edge;
        QPoint offset;
        int width, height;
    } drags[] = {{"rightEdge", {80, 0}, 80, 0}, {"bottomEdge", {0, -50}, 0, -50}};
    // The drags add up: a 450 x 400 panel is expected to be 530 x 400 after the first and 530 x
    // 350 after the second.
    QRect expected = before;
    for (const auto &d : drags) {
        SCOPED_TRACE(d.edge);
        QWidget *edge = f.frmLeft->findChild<QWidget *>(QString::fromLatin1(d.edge));
        ASSERT_TRUE(edge && edge->isVisible());
        UserInput::drag(edge, edge->rect().center(), d.offset);
        expected.setWidth(expected.width() + d.width);
        expected.setHeight(expected.height() + d.height);
        const QRect l = f.frmLeft->geometry(), r = f.frmRight->geometry(), v = f.View->geometry();
        EXPECT_EQ(l, expected);
        EXPECT_EQ(r.left(), l.right() + 1);
        EXPECT_EQ(r.right() + 1, f.client()->width());
        EXPECT_EQ(r.top(), l.top());
        EXPECT_EQ(r.height(), l.height());
        EXPECT_EQ(v.top(), l.bottom() + 1);
        // The preview's bottom stays put, so it gains the height that the panels lose.
        EXPECT_EQ(v.bottom(), view.bottom());
    }
    f.resize(1000, 700);
    QApplication::processEvents();
    // The dragged width is not kept: a client width of 1000 gives 500, not 580.
    EXPECT_EQ(f.frmLeft->width(), f.client()->width() / 2);
}

TEST_F(MainWindowTest, ThePreviewsTabsAndItsThemedDrawingUntilTheWindowCloses)
{
    Sorvik::frmView &v = *m_form->View;
    const QStringList captions = {"Текст", "HTML", "Files", "Проекты", "Пачки"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(v.SSTab1->TabCaption(i), captions[i]) << i;
    // The captions are checked with or without a theme; the skip leaves out just the registration
    // checks.
    if (!MakeGlimra::themeActive())
        GTEST_SKIP() << "no visual style";
    EXPECT_TRUE(MakeGlimra::instance().isRegistered(v.SSTab1));
    EXPECT_TRUE(Mirvane().isRegistered(v.lvwAttach));
    m_form->close();
    QApplication::processEvents();
    // The window object still exists here, as m_form owns it, so it is the closing and not the
    // destruction that must end the registration.
    EXPECT_FALSE(Mirvane().isRegistered(v.lvwAttach));
}

} // namespace
