// Forms and menus: twips geometry, controls by name, control arrays loaded at run time, the
// unload sequence, key preview, form menus, popup menus with pictures, and the menu-picture
// control over a form's menus.

#include "Platform/Core/VbError.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Twips.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Forms;

namespace {

// Runs f and gives the number of the Vb::VbError it throws, or 0 when it returns normally, so one
// EXPECT_EQ can check which error came. An exception of an unrelated type is not caught here and
// goes on to the caller.
int vbErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Vb::VbError &e) {
        return e.number();
    }
    return 0;
}

// Picks an entry of the popup menu that opens next, by caption, as the user would.
void chooseFromNextPopup(const QString &caption)
{
    // The menu calls in the tests below return only once the menu has closed, so the choice has to
    // be queued before the menu is opened. The zero timer fires when the open menu's event loop
    // takes over.
    QTimer::singleShot(0, [caption] {
        // The cast gives null both when no popup is open and when the open one is not a QMenu, so
        // the assertion after it covers both.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // Only the entries of the opened menu itself are compared, not those of its submenus. Of
        // several equal captions the first one wins.
        for (QAction *a : menu->actions())
            if (a->text() == caption) {
                // Return triggers the active entry of a menu, so the entry is made active before
                // the key is sent.
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        // With no entry of that caption the menu is closed, so the waiting call returns and the
        // test fails on its expectations instead of hanging.
        menu->close();
    });
}

} // namespace

// Sizes are given in twips but widgets stand on whole pixels, so values read back may differ by up
// to one pixel's worth of twips. At 96 dpi a pixel is 15 twips: the label's 4815 by 285 twips are
// 321 by 19 pixels.
TEST(FormTest, GeometryIsInTwipsOfTheClientArea)
{
    Form form(QStringLiteral("frmSelectOption"));
    form.setWidth(5055);
    form.setHeight(1380);
    // Nothing deletes the label here: it is a child widget of the form's client area, and Qt
    // destroys children with their parent.
    auto *prompt = new Label(&form, QStringLiteral("lblPrompt"));
    prompt->Move(120, 120, 4815, 285);
    EXPECT_EQ(prompt->parentWidget(), form.client());
    EXPECT_NEAR(prompt->Left(), 120, Twips::perPixelX());
    EXPECT_NEAR(prompt->Width(), 4815, Twips::perPixelX());
    EXPECT_NEAR(prompt->Height(), 285, Twips::perPixelY());
    // An exact comparison holds here, because both sides are pixels from the same conversion.
    EXPECT_EQ(prompt->width(), Twips::toPixelsX(4815));
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_NEAR(form.Width(), 5055, Twips::perPixelX());
    // The scale width is the outer width less the window frame. The frame is taken as the
    // difference between frameGeometry, which counts it, and width, which does not. Both terms are
    // rounded to pixels, hence the tolerance.
    EXPECT_NEAR(form.ScaleWidth(), form.Width() - Twips::fromPixelsX(form.frameGeometry().width() - form.width()),
                Twips::perPixelX());
    // A menu bar takes its room above the client area.
    form.AddMenu(QStringLiteral("mnuFile"), QStringLiteral("Файл"));
    // Qt lays widgets out from posted events, so these have to run before the client area's new
    // place is read.
    QCoreApplication::processEvents();
    EXPECT_GT(form.client()->y(), 0);
    // The label's parent, and with it the origin of the label's coordinates, has moved down below
    // the menu bar; Left and Top of a control need no correction for the bar.
    EXPECT_EQ(prompt->parentWidget()->mapTo(&form, QPoint(0, 0)).y(), form.client()->y());
}

// Every case opens a 300 by 200 pixel dialog. With its place set by code it must stay at 100, 50;
// with an owner wholly on the screen it must be centred on it; with an owner hanging over the
// corner it must be moved back inside the available area.
TEST(FormTest, AFormShownWithAnOwnerIsCentredOnItUnlessItsCodePlacedIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize dialog(300, 200);
    struct Case {
        const char *what;
        QRect owner;
        bool modal;
        bool ownPlace;   // the form's code sets Left / Top (to 100, 50 pixels)
        bool inShow;     // owner given to Show, not to the constructor
        bool noOwner = false;  // none given: a modal form belongs to the active window
    };
    // The third owner starts 150 pixels from the right edge and 100 from the bottom but is 200 by
    // 150, so it reaches beyond both. A dialog centred on it would stick out by about 100 pixels
    // to the right and 75 below.
    const Case cases[] = {
        {"modeless, owner from the constructor", QRect(100, 80, 600, 400), false, false, false},
        {"modal, owner given to Show", QRect(120, 60, 560, 420), true, false, true},
        {"owner at the screen's corner", QRect(area.right() - 150, area.bottom() - 100, 200, 150), false, false, false},
        {"own Left / Top", QRect(100, 80, 600, 400), false, true, false},
        {"modal, no owner given, the active window", QRect(300, 150, 500, 400), true, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Form owner(QStringLiteral("Form1"));
        owner.setGeometry(c.owner);
        owner.show();
        owner.activateWindow();
        // The last case gives no owner and relies on the active window, so the activation must
        // have arrived before the dialog is shown.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        // The owner arrives by one of three ways: here, in the call of Show, or not at all. With
        // noOwner both places get null, since inShow is false in that case.
        Form form(QStringLiteral("frmDialog"), c.inShow || c.noOwner ? nullptr : &owner);
        form.resize(dialog);
        if (c.ownPlace) {
            form.setLeft(Twips::fromPixelsX(100));
            form.setTop(Twips::fromPixelsY(50));
        }
        // A modal Show returns only after the form is hidden, so the hiding is queued first and
        // runs inside the wait. With the form as context, the timer's call is dropped if the form
        // is destroyed before it fires.
        if (c.modal)
            QTimer::singleShot(0, &form, [&form] { form.Hide(); });
        form.Show(c.modal ? vbModal : vbModeless, c.inShow ? &owner : nullptr);
        // A modal form is hidden again by now, but its geometry is still the one it was shown
        // with.
        const QRect got = form.frameGeometry();
        if (c.ownPlace) {
            EXPECT_EQ(got.topLeft(), QPoint(100, 50));
            continue;
        }
        EXPECT_TRUE(area.contains(got)) << got.x() << "," << got.y();
        // Centres are compared with one pixel to spare, because halving an odd difference in size
        // rounds. An owner that is partly off the screen gets the other check.
        if (area.contains(c.owner)) {
            EXPECT_TRUE(owner.frameGeometry().contains(got));
            EXPECT_LE(std::abs(got.center().x() - owner.frameGeometry().center().x()), 1);
            EXPECT_LE(std::abs(got.center().y() - owner.frameGeometry().center().y()), 1);
        } else {
            // Centring would cross the right and the bottom edge, so the dialog ends exactly in
            // that corner: moved back as far as needed and no further.
            EXPECT_EQ(got.bottomRight(), area.bottomRight());
        }
    }
}

TEST(FormTest, ClientSizeOfTheFormFileLeavesTheDesignRoomBelowTheMenuBar)
{
    Form form(QStringLiteral("frmPackage"));
    // The client size is the room for the controls, without the frame and the menu bar. The bar is
    // added afterwards, so the window has to grow by the bar's height to keep these 4350 twips.
    form.setClientSize(5910, 4350);
    form.AddMenu(QStringLiteral("mnuFile"), QStringLiteral("Пакет"));
    auto *bottom = new Label(&form, QStringLiteral("lblN"));
    // The label ends at 4020 + 255 = 4275 twips of the 4350, five pixels above the edge at 96 dpi.
    // A menu bar that took its height from the client area would cut it off.
    bottom->Move(660, 4020, 200, 255);
    double loadWidth = 0, loadHeight = 0;
    // Load is raised during Show, and the handler notes the size that a form's own code would read
    // there. Had it not run, the zeros would fail the comparisons below.
    QObject::connect(&form, &Form::Load, [&] {
        loadWidth = form.Width();
        loadHeight = form.Height();
    });
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_NEAR(form.ScaleWidth(), 5910, Twips::perPixelX());
    EXPECT_NEAR(form.ScaleHeight(), 4350, Twips::perPixelY());
    EXPECT_TRUE(form.client()->rect().contains(bottom->geometry()));
    // What the load reads is the outer size the shown window has.
    EXPECT_NEAR(loadWidth, form.Width(), Twips::perPixelX());
    EXPECT_NEAR(loadHeight, form.Height(), Twips::perPixelY());
    // An outer size set later wins.
    form.setHeight(3000);
    // The client size asked for earlier must not come back when the pending layout events run, so
    // they run before the height is read.
    QCoreApplication::processEvents();
    EXPECT_NEAR(form.Height(), 3000, Twips::perPixelY());
}

TEST(FormTest, LabelsBreakTheirCaptionAtTheirWidthAndAutoSizeToIt)
{
    Form form(QStringLiteral("frmPackItemProp"));
    auto *label = new Label(&form, QStringLiteral("lblComments"));
    label->setCaption(QStringLiteral("Сообщение, которое увидит пользователь"));
    const QFontMetrics fm = label->fontMetrics();
    // The width of the caption on one line is the measure for the sizes below: two thirds or a
    // third of it cannot hold the caption without a break.
    const int oneLine = fm.horizontalAdvance(label->Caption());
    label->resize(oneLine * 2 / 3, fm.height() * 3);
    EXPECT_TRUE(label->wordWrap()) << "a label that does not size itself wraps";
    // Two names that differ in case: wordWrap() is the flag of the Qt label, WordWrap() the form's
    // property. The property stays false although the text breaks.
    EXPECT_FALSE(label->WordWrap());
    EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // More than one line's height at the label's width shows that the caption really breaks there.
    EXPECT_GT(label->heightForWidth(label->width()), fm.height());

    // With AutoSize on and WordWrap off the label takes the size of its caption on one line, and
    // follows at once when the caption changes.
    label->setAutoSize(true);
    EXPECT_EQ(label->size(), QSize(oneLine, fm.height()));
    label->setCaption(QStringLiteral("Всего Планов: 12"));
    EXPECT_EQ(label->width(), fm.horizontalAdvance(QStringLiteral("Всего Планов: 12")));
    // The height of 1 does not last: with AutoSize and WordWrap both on the width is kept, and the
    // height becomes what the wrapped caption needs.
    label->resize(oneLine / 3, 1);
    label->setWordWrap(true);  // grows down at its width
    EXPECT_EQ(label->width(), oneLine / 3);
    // The expected height comes from wrapping the same text in the same width; the 1000 pixels
    // only give that calculation room enough downwards.
    EXPECT_EQ(label->height(), fm.boundingRect(QRect(0, 0, oneLine / 3, 1000), Qt::TextWordWrap, label->Caption()).height());
}

TEST(FormTest, ControlsByNameAndControlArrays)
{
    Form form(QStringLiteral("frmSelectOption"));
    // The last argument is the index in the control array "Options". Such an element is looked up
    // by name and index together, a single control by its name alone.
    auto *first = new OptionButton(&form, QStringLiteral("Options"), 1);
    first->Move(450, 450, 4485, 315);
    first->setCaption(QStringLiteral("Option"));
    new CommandButton(&form, QStringLiteral("cmdOK"));
    EXPECT_EQ(form.Controls<CommandButton>(QStringLiteral("cmdOK"))->Name(), QStringLiteral("cmdOK"));
    EXPECT_EQ(form.Controls<OptionButton>(QStringLiteral("Options"), 1), first);
    EXPECT_EQ(vbErrorOf([&] { form.Controls(QStringLiteral("cmdNone")); }), errControlNotFound);
    // A control of that name exists but is no ListView, and this counts as not found: the typed
    // lookup throws instead of returning null.
    EXPECT_EQ(vbErrorOf([&] { form.Controls<ListView>(QStringLiteral("cmdOK")); }), errControlNotFound);

    // An element loaded at run time takes its place from the existing one, so the two lie on top
    // of each other, and it starts hidden. Code that loads one has to move and show it. Loading
    // the same index again is refused.
    OptionButton *second = form.LoadElement<OptionButton>(QStringLiteral("Options"), 2);
    EXPECT_EQ(second->Index(), 2);
    EXPECT_EQ(second->Top(), first->Top());
    EXPECT_FALSE(second->Visible());
    EXPECT_EQ(vbErrorOf([&] { form.LoadElement<OptionButton>(QStringLiteral("Options"), 2); }), errObjectAlreadyLoaded);
    const QList<Control *> array = form.ControlArray(QStringLiteral("Options"));
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(array.at(1), second);
    // Removes just this element; the first one keeps its name and index. The pointer second is not
    // used after this.
    form.RemoveControl(QStringLiteral("Options"), 2);
    EXPECT_FALSE(form.HasControl(QStringLiteral("Options"), 2));
    EXPECT_TRUE(form.HasControl(QStringLiteral("Options"), 1));

    auto *list = form.AddControl<ListView>(QStringLiteral("ListView1"));
    EXPECT_EQ(form.Controls<ListView>(QStringLiteral("ListView1")), list);
    EXPECT_EQ(list->Parent(), &form);
}

TEST(FormTest, LoadQueryUnloadAndUnloadInOrderAndCancellable)
{
    Form form(QStringLiteral("Form1"));
    QStringList events;
    // The handler of QueryUnload writes this into its cancel argument: any value but 0 keeps the
    // form open.
    int refuse = 1;
    QObject::connect(&form, &Form::Load, [&] { events << QStringLiteral("Load"); });
    QObject::connect(&form, &Form::QueryUnload, [&](int &cancel, int mode) {
        events << QStringLiteral("QueryUnload %1").arg(mode);
        cancel = refuse;
    });
    QObject::connect(&form, &Form::Unload, [&](int &) { events << QStringLiteral("Unload"); });
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // This attempt is refused, so Unload is not raised and the window stays visible.
    form.close();  // the close box
    EXPECT_TRUE(form.isVisible());
    refuse = 0;
    // With nothing cancelling, the call answers true, and the form is both hidden and no longer
    // loaded.
    EXPECT_TRUE(Unload(&form));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Loaded());
    // The number after QueryUnload tells who asked: 0 for the close box, 1 for the Unload call in
    // code. The refused attempt left its QueryUnload 0 with no Unload after it.
    EXPECT_EQ(events, (QStringList{QStringLiteral("Load"), QStringLiteral("QueryUnload 0"), QStringLiteral("QueryUnload 1"),
                                   QStringLiteral("Unload")}));
    form.Show();  // a form shown again loads again
    EXPECT_EQ(events.last(), QStringLiteral("Load"));
}

TEST(FormTest, KeyPreviewSeesKeysBeforeTheControls)
{
    Form form(QStringLiteral("frmSplash"));
    auto *text = new TextBox(&form, QStringLiteral("Text1"));
    form.setKeyPreview(true);
    QList<int> formKeys;
    QObject::connect(&form, &Form::KeyDown, [&](int &code, int) {
        formKeys << code;
        // The code is passed by reference, and setting it to 0 consumes the key: the text box
        // receives a and b but no x.
        if (code == 'X')
            code = 0;
    });
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("axb"));
    // The handler gets key codes, not characters: the small letters typed arrive as 'A', 'X' and
    // 'B'. The consumed key is in the list too, since the form sees it first.
    EXPECT_EQ(formKeys, (QList<int>{'A', 'X', 'B'}));
    EXPECT_EQ(text->Text(), QStringLiteral("ab"));
}

TEST(FormTest, FormMenusByNameAndPopupAtAPoint)
{
    Form form(QStringLiteral("Form1"));
    Menu *view = form.AddMenu(QStringLiteral("mnuView"), QStringLiteral("Вид"));
    Menu *grid = form.AddMenu(QStringLiteral("mnuViewGridlines"), QStringLiteral("Сетка"), view);
    // The caption "-" makes a separator, which still has a name and can be looked up like the
    // other menus.
    form.AddMenu(QStringLiteral("line1"), QStringLiteral("-"), view);
    Menu *user = form.AddMenu(QStringLiteral("mnuUserCom"), QStringLiteral("Команда"), view, 1);
    EXPECT_EQ(form.Menus(QStringLiteral("mnuUserCom"), 1), user);
    EXPECT_EQ(vbErrorOf([&] { form.Menus(QStringLiteral("mnuNone")); }), errControlNotFound);
    EXPECT_TRUE(form.Menus(QStringLiteral("line1"))->action()->isSeparator());
    grid->setChecked(true);
    EXPECT_TRUE(grid->Checked());
    QSignalSpy clicked(grid, &Menu::Click);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Queued before PopupMenu, which does not return until the popup is closed. The choice raises
    // Click on the same Menu object that belongs to the form's menu bar.
    chooseFromNextPopup(QStringLiteral("Сетка"));
    form.PopupMenu(view, 300, 300);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(FormTest, PopupMenuItemsByKeyWithParentsAndInsertion)
{
    PopupMenu menu;
    menu.setStyleSwitch(true);
    EXPECT_EQ(menu.AddItem(QStringLiteral("Навигация"), {}, 0, 0, 0, false, true, QStringLiteral("mnuPopNavigate")), 1);
    menu.AddItem(QStringLiteral("-"), {}, 0, 0, -1, false, true, {});
    menu.AddItem(QStringLiteral("Вид"), {}, 0, 0, -1, false, true, QStringLiteral("mnuPopView"));
    // The parent is given by its index, looked up from its key. An unknown key gives 0, and parent
    // 0 means the top level, so a misspelt key would put the entry there without an error.
    menu.AddItem(QStringLiteral("Список"), {}, 0, menu.IndexForKey(QStringLiteral("mnuPopView")), -1, false, true,
                 QStringLiteral("mnuPopViewList"));
    menu.AddItem(QStringLiteral("-"), {}, 0, 0, -1, false, true, QStringLiteral("lineNav2"));
    menu.AddItem(QStringLiteral("Навигация"), {}, 0, 0, -1, false, true, QStringLiteral("mnuPopNavigate2"));
    // The new entry takes the place of the one named by key. Before: 1 Навигация, 2 line, 3 Вид, 4
    // Список, 5 lineNav2, 6 Навигация. After: the new one is 5 and lineNav2 is 6. Indexes of later
    // entries shift, so keys are the steady way to name them.
    EXPECT_EQ(menu.InsertItem(QStringLiteral("Блокнот"), QStringLiteral("lineNav2"), {}, 0, -1, false, true,
                              QStringLiteral("mnuPopUserCommand(1)")),
              5);
    EXPECT_EQ(menu.IndexForKey(QStringLiteral("lineNav2")), 6);
    EXPECT_EQ(menu.ParentIndex(menu.IndexForKey(QStringLiteral("mnuPopViewList"))), 3);
    EXPECT_EQ(menu.IndexForKey(QStringLiteral("nothing")), 0);
    menu.Remove(QStringLiteral("mnuPopUserCommand(1)"));
    EXPECT_EQ(menu.IndexForKey(QStringLiteral("lineNav2")), 5);
    menu.setVisible(menu.IndexForKey(QStringLiteral("mnuPopNavigate")), false);
    // Index 4 is Список, the entry under Вид, so its check mark is looked for in the submenu.
    menu.setChecked(4, true);

    std::vector<std::pair<QAction *, int>> actions;
    std::unique_ptr<QMenu> built = menu.buildMenu(&actions);
    QStringList top;
    for (QAction *a : built->actions())
        top << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The hidden first entry is left out, and the separator after it stays although it now leads
    // the menu. Вид is therefore the second action, and Список appears only in its submenu.
    EXPECT_EQ(top, (QStringList{QStringLiteral("-"), QStringLiteral("Вид"), QStringLiteral("-"), QStringLiteral("Навигация")}));
    QMenu *sub = built->actions().at(1)->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->actions().at(0)->isChecked());

    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    menu.setOwner(&owner);
    QSignalSpy clicks(&menu, &PopupMenu::Click);
    // Two entries have this caption, but mnuPopNavigate is hidden and not in the built menu, so
    // the match is mnuPopNavigate2. ShowPopupMenu returns its index and also raises Click once.
    chooseFromNextPopup(QStringLiteral("Навигация"));
    EXPECT_EQ(menu.ShowPopupMenu(1500, 1500), menu.IndexForKey(QStringLiteral("mnuPopNavigate2")));
    ASSERT_EQ(clicks.count(), 1);
}

TEST(FormTest, PopMenuKnowsTheFormMenusByNameAndInsertsRunTimeEntries)
{
    Form form(QStringLiteral("Form1"));
    Menu *userMenu = form.AddMenu(QStringLiteral("mnuUser"), QStringLiteral("Меню Пользователя"));
    Menu *placeholder = form.AddMenu(QStringLiteral("mnuUserCom"), QStringLiteral("-"), userMenu, 1);
    form.AddMenu(QStringLiteral("lineu"), QStringLiteral("-"), userMenu);
    form.AddMenu(QStringLiteral("mnuUserProp"), QStringLiteral("Настройка"), userMenu);
    Menu *hidden = form.AddMenu(QStringLiteral("mnuMyPrj"), QStringLiteral("Навигация"));
    hidden->setVisible(false);
    placeholder->setVisible(false);
    ImageList images;
    QPixmap px(16, 16);
    px.fill(Qt::red);
    images.Add(QStringLiteral("Up"), Picture(px));
    PopMenu pop;
    pop.setImageList(&images);
    // Attaching reads the form's menus as they are now. Hidden ones are left out, and one shown
    // later appears only after ReadMenus.
    pop.Attach(&form);
    EXPECT_TRUE(pop.ItemExists(QStringLiteral("mnuUserProp")));
    EXPECT_FALSE(pop.ItemExists(QStringLiteral("mnuMyPrj")));
    const int before = pop.Count();
    hidden->setVisible(true);
    pop.ReadMenus();
    EXPECT_EQ(pop.Count(), before + 1);
    // Indexes start at 1, so Count() is the index of the last entry. The menu just shown stands
    // there because it was added to the form last.
    EXPECT_EQ(pop.Key(pop.Count()), QStringLiteral("mnuMyPrj"));

    pop.InsertItem(QStringLiteral("Блокнот"), QStringLiteral("mnuUserProp"), QStringLiteral("mnuUserCom(1)"));
    EXPECT_TRUE(pop.ItemExists(QStringLiteral("mnuUserCom(1)")));
    // A copy of the action list with the new entry in it. The size after the removal is compared
    // with this copy.
    const QList<QAction *> entries = userMenu->subMenu()->actions();
    const int at = int(entries.indexOf(pop.action(QStringLiteral("mnuUserCom(1)"))));
    // The second argument of InsertItem names the entry to insert before, so the next action must
    // be that entry's.
    EXPECT_EQ(entries.at(at + 1), form.Menus(QStringLiteral("mnuUserProp"))->action());
    QSignalSpy runs(&pop, &PopMenu::Click);
    pop.action(QStringLiteral("mnuUserCom(1)"))->trigger();
    ASSERT_EQ(runs.count(), 1);
    EXPECT_EQ(runs.at(0).at(0).toString(), QStringLiteral("mnuUserCom(1)"));
    pop.RemoveItem(QStringLiteral("mnuUserCom(1)"));
    EXPECT_FALSE(pop.ItemExists(QStringLiteral("mnuUserCom(1)")));
    EXPECT_EQ(userMenu->subMenu()->actions().size(), entries.size() - 1);

    // Image numbers count from 0 here: 0 is the only picture in the list. The calls with a key act
    // on the form's own menu actions, as the icon and the caption below show.
    pop.setItemIcon(QStringLiteral("mnuUserProp"), 0);
    EXPECT_FALSE(form.Menus(QStringLiteral("mnuUserProp"))->action()->icon().isNull());
    pop.setChecked(QStringLiteral("mnuUserProp"), true);
    EXPECT_TRUE(pop.Checked(QStringLiteral("mnuUserProp")));
    pop.setCaption(QStringLiteral("mnuUserProp"), QStringLiteral("Настройки"));
    EXPECT_EQ(form.Menus(QStringLiteral("mnuUserProp"))->action()->text(), QStringLiteral("Настройки"));
    EXPECT_EQ(vbErrorOf([&] { pop.setEnabled(QStringLiteral("mnuNone"), false); }), 35601);
}

// A modal form closed while it is being shown (a form whose showing serves events, as a folder
// listed on show does) returns from Show instead of waiting for a close that already came.
TEST(FormModal, ClosedWhileBeingShownReturnsAtOnce)
{
    // Brings about the close during showing: the form hides itself before its showEvent has
    // returned, that is before Show can begin to wait.
    class ClosesWhileShown : public Forms::Form {
    public:
        ClosesWhileShown() : Forms::Form(QStringLiteral("frmShown")) {}

    protected:
        void showEvent(QShowEvent *e) override
        {
            Forms::Form::showEvent(e);
            // The timer only queues the hiding; processEvents in the next line is what runs it
            // while showEvent is still on the stack.
            QTimer::singleShot(0, this, [this] { Hide(); });
            QCoreApplication::processEvents();
        }
    };
    ClosesWhileShown form;
    // A stuck wait is ended by the guard, and fails the test.
    bool guarded = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guarded = true;
        // Showing and hiding the form once more gives a wait that is still going the hide it
        // missed, so the test ends with a failure and does not hang.
        form.show();
        form.Hide();
    });
    guard.start(5000);
    form.Show(Forms::vbModal);
    guard.stop();
    EXPECT_FALSE(guarded);
    EXPECT_FALSE(form.isVisible());
}
