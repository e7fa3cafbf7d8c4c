// The address book window on a real AddressBook.mdb: the person list of each filter, the card
// of a new person with names, display name and photo, deleting persons, the two modes, the
// close and the compaction after it.

#include "Lomdex/cImage.h"
#include "Lomdex/dbPhoto.h"
#include "Lomdex/tests/AbFixture.h"
#include "Lomdex/windows/frmMain.h"
#include "tests/support/UserInput.h"

#include "Glimra/MakeGlimra.h"

#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"

#include <QApplication>
#include <QBuffer>
#include <QTest>
#include <QTimer>

namespace {

// The fixture writes persons and project links with plain SQL before a window opens, so each
// expected list follows from rows the test made itself. Some tests then drive a window directly
// after loading it; others let the library's own ask() wait for it while a queued function acts on
// it.
class AddressBookWindow : public AbFixture::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        create();
        // These values are reached through references into state that outlives a window. A filter
        // left by an earlier test would otherwise choose what the next window lists.
        Lomdex::LibraryAppPath() = book.AppPath();
        Lomdex::AbFilterMode() = 0;
        Lomdex::AbFilterProject().clear();
        // The callback holds this fixture's pointer, so it must not outlive the fixture. It counts
        // only the step with exactly this text; other reported steps leave the counter alone.
        Lomdex::setCompactProgress([this](const QString &step) {
            if (step == QStringLiteral("Сжатие базы ..."))
                ++compactions;
        });
        // The folder Дом stands under both roots, so its project key has a place on disk on either
        // side. Сад gets no folder and is only a key in the database.
        QDir().mkpath(projectsNative + QStringLiteral("/Дом"));
        QDir().mkpath(archiveNative + QStringLiteral("/Дом"));
    }
    void TearDown() override
    {
        // An empty callback replaces the counting one before the fixture goes away, since a later
        // compaction would otherwise write through a dead pointer.
        Lomdex::setCompactProgress({});
        Base::TearDown();
    }

    // The row's key comes back and serves as Personal_ID in the tests. The family name belongs in
    // the column FirstName. Both texts go into the SQL as they are, so a name with an apostrophe
    // would end the literal early.
    qint32 person(const QString &full, const QString &family = {})
    {
        return insert(QStringLiteral("INSERT INTO PersonalData (FullName, FirstName) VALUES ('%1', '%2')").arg(full, family),
                      QStringLiteral("PersonalData"), QStringLiteral("Personal ID"));
    }
    // OwnerType 0 marks the owner as a person. The key carries its root as a prefix, and the flag
    // must agree with it: Архив\Дом goes with True. Key and flag are filled by one arg() call, so
    // a key containing "%3" would stay as it is instead of being replaced by the flag.
    void inProject(qint32 owner, const QString &key, bool archive = false)
    {
        exec(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, 0, '%2', %3)")
                 .arg(owner)
                 .arg(key, archive ? QStringLiteral("True") : QStringLiteral("False")));
    }
    // The inputs are set before loadWindow(), so the window loads with them, and it stays hidden
    // until a test shows it. Mode 0 is the window with its person list, mode 1 the card of one
    // person. This name hides the base's open(), which is why tests that need the database itself
    // write Base::open().
    void open(frmMain &w, const QString &project = {}, bool archive = false, int mode = 0)
    {
        w.AppPath = book.AppPath();
        w.rProject = project;
        w.InsArcPrj = archive;
        w.ShowMode = mode;
        w.loadWindow();
        w.activateWindow();
    }
    // List items count from 1. The texts are sorted, so a comparison does not depend on the list's
    // order, but an expected list must itself be written in sorted order, as Домов before Садов.
    static QStringList texts(Forms::ListView *l)
    {
        QStringList out;
        for (int i = 1; i <= l->ListItems().Count(); ++i)
            out << l->ListItems().Item(i)->Text();
        out.sort();
        return out;
    }
    // At least one of the names must be in the list, because the last match is used without a null
    // check. Items not named are deselected, so nothing remains from an earlier selection.
    static void select(frmMain &w, const QStringList &names)
    {
        Forms::ListItem *last = nullptr;
        for (int i = 1; i <= w.LvwUser->ListItems().Count(); ++i) {
            Forms::ListItem *it = w.LvwUser->ListItems().Item(i);
            it->setSelected(names.contains(it->Text()));
            if (it->Selected())
                last = it;
        }
        w.LvwUser->setSelectedItem(last);
        // The last match is marked again after it became the current item, so it surely belongs to
        // the selection. The click handler is then called directly, as a user's click on that item
        // would do.
        last->setSelected(true);
        w.LvwUser_ItemClick(last);
    }
    // Runs act on the shown window once the opener waits for it.
    static void whenShown(const std::function<void(frmMain &)> &act)
    {
        // A zero timer fires when an event loop next runs, which here is the loop inside the
        // blocking ask(). So this must be called before ask(), and whatever the function captures
        // by reference must live until ask() returns. The function itself is copied into the
        // timer.
        QTimer::singleShot(0, [act] {
            // Hidden address book windows are passed over. If none is visible, the function never
            // runs and its expectations are skipped silently, so callers check afterwards that it
            // left a trace. The widget list is a copy, so closing the window inside the loop does
            // not disturb it.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<frmMain *>(top); w && w->isVisible()) {
                    w->activateWindow();  // offscreen windows are not activated
                    act(*w);
                }
        });
    }
    // The arguments a member of the library hands to the window, taken from the box layer.
    QVariantMap argumentsOf(const std::function<void()> &member)
    {
        // An empty answer is queued first, so the member gets its reply from the box layer instead
        // of waiting for a user. The arguments recorded with the latest box are the result, and a
        // test can pass them to frmMain::ask() to open the real window.
        TestEnv::boxes().answerDialog(QStringLiteral("frmMain"), {});
        member();
        const auto &shown = TestEnv::boxes().shown();
        // A non-fatal check is needed here because ASSERT macros work only in functions returning
        // void. The empty case therefore falls through to an empty map.
        EXPECT_FALSE(shown.empty());
        return shown.empty() ? QVariantMap() : shown.back().arguments;
    }

    int compactions = 0;
};

TEST_F(AddressBookWindow, FiltersListTheirPersonsAndTheArchiveSwitchIsTakenBack)
{
    const qint32 home = person(QStringLiteral("Домов"));
    inProject(home, QStringLiteral("Проекты\\Дом"));
    inProject(person(QStringLiteral("Садов")), QStringLiteral("Проекты\\Сад"));
    person(QStringLiteral("Ничей"));
    inProject(person(QStringLiteral("Архивов")), QStringLiteral("Архив\\Дом"), true);
    frmMain w;
    open(w, QStringLiteral("Проекты\\Дом"));
    EXPECT_EQ(texts(w.LvwUser), QStringList{QStringLiteral("Домов")});
    // The one listed person is current right after loading, without a click. The frame's Tag holds
    // the same key as text.
    EXPECT_EQ(w.Personal_ID, home);
    EXPECT_EQ(w.FrameProp->Tag().toString(), QString::number(home));

    // The steps run on one window and build on each other. CurPrj brings Проекты\Дом back although
    // AllMsg had emptied the box. Projects swaps the root under the same folder, first to
    // Архив\Дом and then back. AllMsg leaves out Ничей, who has no link, and Архивов, who stands
    // under the other root.
    const struct {
        const char *key;
        QStringList listed;
        const char *project;
        bool archive;
    } steps[] = {
        {"NoPrj", {QStringLiteral("Ничей")}, "", false},
        {"AllMsg", {QStringLiteral("Домов"), QStringLiteral("Садов")}, "", false},
        {"CurPrj", {QStringLiteral("Домов")}, "Проекты\\Дом", false},
        {"CurPrj", {QStringLiteral("Домов")}, "Проекты\\Дом", false},  // the pressed filter again
        {"Projects", {QStringLiteral("Архивов")}, "Архив\\Дом", true},
        {"Projects", {QStringLiteral("Домов")}, "Проекты\\Дом", false},
    };
    for (const auto &s : steps) {
        // The handler is called with the key alone, without pressing the button, so the pressed
        // state checked below is the window's own work.
        w.tbPrj_ButtonClick(QString::fromLatin1(s.key));
        EXPECT_EQ(texts(w.LvwUser), s.listed) << s.key;
        EXPECT_EQ(w.txtPrj->text(), QString::fromUtf8(s.project)) << s.key;
        EXPECT_EQ(w.txtPrj->ToolTipText(), w.txtPrj->text()) << s.key;
        EXPECT_EQ(w.InsArcPrj, s.archive) << s.key;
        EXPECT_EQ(w.IsInsArcPrj(), s.archive) << s.key;
        // Projects is a switch and not a filter, so CurPrj is the button that must be down after
        // it. The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(w.tbPrj->Buttons().Item(QString::fromLatin1(s.key == std::string_view("Projects") ? "CurPrj" : s.key))->Value(),
                  Forms::Button::tbrPressed)
            << s.key;
        EXPECT_TRUE(w.txtFamily->isEnabled()) << s.key;
    }
    // A filter without persons leaves the card's names disabled.
    exec(QStringLiteral("DELETE FROM PersonalData WHERE FullName='Ничей'"));
    w.tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    EXPECT_TRUE(texts(w.LvwUser).isEmpty());
    EXPECT_FALSE(w.txtFamily->isEnabled());
    EXPECT_EQ(w.FrameProp->Tag().toString(), QStringLiteral("0"));
    EXPECT_EQ(w.DataPhotoBar->Caption(), QStringLiteral("Нет фото"));
    EXPECT_FALSE(w.lblPhoto->isHidden());
    EXPECT_FALSE(w.cmdDeletePhoto->isEnabled());
}

TEST_F(AddressBookWindow, ViewsKeepTheSelectedPositionAndTheNextActivationRestoresThem)
{
    for (const char *name : {"Первый", "Второй", "Третий"})
        person(QString::fromUtf8(name));
    frmMain w;
    open(w);
    // Positions count from 1. The middle one of three is chosen so that falling back to the first
    // or the last item would be noticed.
    ASSERT_TRUE(w.SelectPersonItem(2));
    const qint32 chosen = w.Personal_ID;
    const struct {
        bool list;
        int view;
    } views[] = {{false, Forms::ListView::lvwIcon}, {true, Forms::ListView::lvwList}, {false, Forms::ListView::lvwIcon}};
    for (const auto &v : views) {
        w.setListView(v.list);
        EXPECT_EQ(w.LvwUser->View(), v.view);
        // The view is read back from the stored setting and not from the window. The second window
        // below depends on that: it opens in icon view because the last step stored it.
        EXPECT_EQ(Lomdex::LoadListViewMode(1, -1), v.view);
        ASSERT_NE(w.LvwUser->SelectedItem(), nullptr);
        EXPECT_EQ(w.LvwUser->SelectedItem()->Index(), 2);
        EXPECT_EQ(w.Personal_ID, chosen);
        EXPECT_EQ(w.mnuPopViewList->Checked(), v.list);
    }
    frmMain again;
    open(again);
    EXPECT_EQ(again.LvwUser->View(), Forms::ListView::lvwIcon);
    // Only three persons are listed, so position 4 is refused with false.
    EXPECT_FALSE(w.SelectPersonItem(4));
}

TEST_F(AddressBookWindow, TheFirstClickIntoTheFamilyNameOfAnEmptyBookMakesAPerson)
{
    const QString count = QStringLiteral("SELECT Count(*) FROM PersonalData");
    frmMain w;
    open(w);
    w.txtFamily_Click();
    EXPECT_EQ(rows(count), QStringLiteral("1"));
    EXPECT_GT(w.Personal_ID, 0);
    // The first click has made a person current, so a second click finds one to edit and must not
    // add another row.
    w.txtFamily_Click();
    EXPECT_EQ(rows(count), QStringLiteral("1"));
}

TEST_F(AddressBookWindow, APersonMadeInTheCardKeepsNamesAndPhotoBytes)
{
    frmMain w;
    open(w, QStringLiteral("Проекты\\Дом"));
    w.cmdAddRecord_Click();
    const qint32 id = w.Personal_ID;
    ASSERT_GT(id, 0);
    // The link exists as soon as the person is added, before OK is pressed, and carries the
    // project the window was opened with.
    EXPECT_EQ(rows(QStringLiteral("SELECT Project, InsArcPrj FROM Projects WHERE [Owner ID]=%1 AND OwnerType=0").arg(id)),
              QStringLiteral("Проекты\\Дом|False"));
    w.txtFamily->setText(QStringLiteral("Петров"));
    w.txtName->setText(QStringLiteral("Пётр"));
    w.txtMiddleName->setText(QStringLiteral("Ильич"));
    // Typing in the display-name box renames the selected list item at once.
    w.Combo1->setText(QStringLiteral("Петя"));
    ASSERT_NE(w.LvwUser->SelectedItem(), nullptr);
    EXPECT_EQ(w.LvwUser->SelectedItem()->Text(), QStringLiteral("Петя"));
    w.Combo1_DropDown();
    QStringList offered;
    for (int i = 0; i < w.Combo1->ListCount(); ++i)
        offered << w.Combo1->List(i);
    EXPECT_TRUE(offered.contains(QStringLiteral("Петров Пётр Ильич"))) << offered.join(u'|').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Петров П. И."))) << offered.join(u'|').toStdString();
    // The index is looked up by text, so the test does not depend on the order of the offers. The
    // explicit Click that follows is the signal a user's choice in the box gives.
    w.Combo1->setListIndex(int(offered.indexOf(QStringLiteral("Петров П. И."))));
    emit w.Combo1->Click();
    // The list shows the chosen display name at once.
    ASSERT_NE(w.LvwUser->SelectedItem(), nullptr);
    EXPECT_EQ(w.LvwUser->SelectedItem()->Text(), QStringLiteral("Петров П. И."));

    // A picture with 0x98 in every channel: a photo that went through a code page would lose it.
    QImage original(48, 64, QImage::Format_RGB32);
    // The upper half is flat 0x98 and the lower half a gradient. Its values stay within a byte:
    // red reaches 47 * 5 = 235, and blue runs from 223 at row 32 down to 192 at row 63.
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            original.setPixel(x, y, y < 32 ? qRgb(0x98, 0x98, 0x98) : qRgb(x * 5, 0x98, 255 - y));
    const QByteArray jpeg = Lomdex::PictureToJpegBytes(original);
    const QString file = TestEnv::writeFile(QStringLiteral("photo.jpg"), jpeg);
    Boxes::FileDialogAnswer pick;
    pick.cancelled = false;
    pick.fileName = AbFixture::winOf(file);
    // The answer must be queued before the click, because the handler asks for the file while it
    // runs.
    TestEnv::boxes().answerFile(pick);
    w.cmdAddPhoto_Click();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    EXPECT_TRUE(w.cmdDeletePhoto->isEnabled());
    EXPECT_TRUE(w.lblPhoto->isHidden());
    EXPECT_EQ(w.DataPhotoBar->Caption(), QStringLiteral("Фото 1"));
    w.cmdOK_Click();

    // The column names do not match the boxes: FirstName holds the family name, MiddleName the
    // given name and SurName the patronymic. FullName is the display name chosen in the combo box.
    EXPECT_EQ(rows(QStringLiteral("SELECT FirstName, MiddleName, SurName, FullName FROM PersonalData WHERE [Personal ID]=%1").arg(id)),
              QStringLiteral("Петров|Пётр|Ильич|Петров П. И."));
    // JPEG loses detail, so the stored photo is compared with the picture decoded from the same
    // bytes and not with the original. The column holds that picture as BMP, not the file's JPEG
    // bytes.
    const QImage decoded = cImage::readPicture(jpeg);
    Dao::Database db = Base::open();
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Photo FROM Photo WHERE [Personal ID]=%1").arg(id));
    ASSERT_FALSE(rs.eof());
    const QByteArray stored = rs.field(0).Value().toByteArray();
    rs.Close();
    db.Close();
    EXPECT_EQ(stored, dbPhoto::toBmp(decoded));

    // Shown again in a card of its own, the photo gives the same JPEG bytes as the file's picture.
    frmMain card;
    // The person is named before the card loads, since a card has no list to choose from. The
    // caption is then built from this person's display name.
    card.Personal_ID = id;
    card.AllPersons = true;
    open(card, {}, false, 1);
    EXPECT_EQ(card.txtFamily->text(), QStringLiteral("Петров"));
    EXPECT_EQ(card.Caption(), QStringLiteral("Петров П. И. - Справочные данные"));
    ASSERT_FALSE(card.picPhoto.isNull());
    EXPECT_EQ(Lomdex::PictureToJpegBytes(card.picPhoto), Lomdex::PictureToJpegBytes(decoded));

    // Deleting the photo on view asks nothing and leaves the placeholder.
    card.cmdDeletePhoto_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Photo")), QStringLiteral("0"));
    EXPECT_EQ(card.DataPhotoBar->Caption(), QStringLiteral("Нет фото"));
    EXPECT_FALSE(card.cmdDeletePhoto->isEnabled());
    EXPECT_FALSE(card.lblPhoto->isHidden());
}

TEST_F(AddressBookWindow, TheFrameKeepsTheCardWhole)
{
    person(QStringLiteral("Иванов"));
    frmMain w;
    open(w);
    // Help without its pages: the warning names the folder they belong in, beside the program's.
    w.AppPath = AbFixture::winOf(TestEnv::makeDir(QStringLiteral("prog")));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки"));
    w.cmdHelp_Click();
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().back().prompt,
              QStringLiteral("Файл справки \n") + AbFixture::winOf(TestEnv::home() + QStringLiteral("/share/tovrel/help/Lomdex")) +
                  QStringLiteral("\nне найден"));
    EXPECT_EQ(TestEnv::boxes().shown().back().style, int(Boxes::vbExclamation));

    // A right click on empty space of the list leaves only "Вид" in the popup.
    emit w.LvwUser->MouseUp(Forms::vbLeftButton, 0, w.LvwUser->Width() - 30, w.LvwUser->Height() - 30);
    for (const char *name : {"mnuPopAddPrj", "mnuPopArc", "mnuPopNoSort", "mnuPopAddPhoto", "mnuPopDeletePhoto"})
        EXPECT_FALSE(w.Menus(QString::fromLatin1(name))->Visible()) << name;
    EXPECT_TRUE(w.Menus(QStringLiteral("mnuPopView"))->Visible());

    // The filter toolbar stands level with the project box.
    EXPECT_NEAR(w.tbPrj->Top(), w.txtPrj->Top(), 15);
    // Made narrower than the card, the full window springs back to the card's width.
    w.show();
    w.setClientSize(5000, 7000);
    // Pending events are handled first, so the positions below are measured after the window has
    // reacted to its new size.
    QApplication::processEvents();
    EXPECT_NEAR(w.ScaleWidth(), w.FrameProp->Width() + 60, 15);
    EXPECT_GE(w.FrameProp->Left(), 0);
    EXPECT_NEAR(w.FrameProp->Top(), w.LvwUser->Top() + w.LvwUser->Height(), 1);
    EXPECT_NEAR(w.cmdOK->Left(), w.FrameProp->Left() + w.FrameProp->Width() + 60, 15);
    w.hide();
}

TEST_F(AddressBookWindow, NewPersonsTakeTheFilterProjectWithItsRoot)
{
    // The pressed filter decides whether a link is made, and the window's project decides which
    // one. Under NoPrj the project is ignored and rows() gives an empty text, while AllMsg still
    // links to Проекты\Дом. The flag follows the root, so Архив\Дом is stored with True.
    const struct {
        const char *key;        // the filter pressed before the add
        const char *project;    // the window's project
        bool archive;
        const char *link;       // the new person's project row
    } cases[] = {
        {"NoPrj", "Проекты\\Дом", false, ""},
        {"CurPrj", "Проекты\\Дом", false, "Проекты\\Дом|False"},
        {"AllMsg", "Проекты\\Дом", false, "Проекты\\Дом|False"},
        {"CurPrj", "Архив\\Дом", true, "Архив\\Дом|True"},
    };
    for (const auto &c : cases) {
        frmMain w;
        open(w, QString::fromUtf8(c.project), c.archive);
        w.tbPrj_ButtonClick(QString::fromLatin1(c.key));
        w.cmdAddRecord_Click();
        // The query asks for the new person's key only, so links made by earlier cases in the same
        // database do not count.
        EXPECT_EQ(rows(QStringLiteral("SELECT Project, InsArcPrj FROM Projects WHERE [Owner ID]=%1").arg(w.Personal_ID)),
                  QString::fromUtf8(c.link))
            << c.key << " " << c.project;
        EXPECT_TRUE(w.txtFamily->isEnabled());
    }
}

TEST_F(AddressBookWindow, DeletingRemovesTheSelectedPersonsWithTheirRowsUnasked)
{
    QList<qint32> ids;
    for (const char *name : {"Первый", "Второй", "Третий"}) {
        const qint32 p = person(QString::fromUtf8(name));
        exec(QStringLiteral("INSERT INTO Photo ([Personal ID]) VALUES (%1)").arg(p));
        exec(QStringLiteral("INSERT INTO Employees ([Job ID], [Personal ID]) VALUES (7, %1)").arg(p));
        ids << p;
    }
    const QString keptRows = QStringLiteral("SELECT FullName FROM PersonalData ORDER BY [Personal ID]");
    frmMain w;
    open(w);  // no project: the unsorted persons
    ASSERT_EQ(texts(w.LvwUser).size(), 3);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The first and third items are chosen so that the deletion has to skip one. Removing Первый
    // shifts the others up, and Второй must still survive.
    select(w, {QStringLiteral("Первый"), QStringLiteral("Третий")});
    // The record of shown boxes is emptied here, so the check after the press proves that the
    // deletion itself asked nothing.
    TestEnv::boxes().clear();
    UserInput::press(w.cmdDeleteRecord);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    // The bar counts the list's items.
    EXPECT_EQ(w.Progressbar1->Max(), 3);
    EXPECT_EQ(rows(keptRows), QStringLiteral("Второй"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Personal ID] FROM Photo")), QString::number(ids[1]));
    // Photo rows go with their person, but employee rows stay and only lose the link: their
    // Personal ID becomes 0 while Job ID 7 remains. In the text from rows(), "|" separates columns
    // and ";" separates rows.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Job ID], [Personal ID] FROM Employees ORDER BY [Employee ID]")),
              QStringLiteral("7|0;7|%1;7|0").arg(ids[1]));
    EXPECT_EQ(texts(w.LvwUser), QStringList{QStringLiteral("Второй")});
    EXPECT_EQ(w.Progressbar1->Value(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    w.hide();
}

TEST_F(AddressBookWindow, TheFullWindowCompactsOnceAfterItsCloseAndTheCardNever)
{
    const qint32 p = person(QStringLiteral("Иванов"));
    inProject(p, QStringLiteral("Проекты\\Дом"));
    book.setRProject(QStringLiteral("Проекты\\Дом"));

    // The arguments are captured once and reused for all three closes, so the runs differ only in
    // how the window is left.
    const QVariantMap full = argumentsOf([] { cAddressbook::ShowAddressBookWindow(QStringLiteral("Проекты\\Дом"), false, 1, 1); });
    // Only Отмена sets CancelSelect and answers person 0. The close box counts as OK and answers
    // the person on view.
    const struct {
        const char *how;
        bool cancel;
        qint32 person;
    } closes[] = {{"OK", false, p}, {"Отмена", true, 0}, {"close box", false, p}};
    for (const auto &c : closes) {
        compactions = 0;
        frmMain *seen = nullptr;
        whenShown([&](frmMain &w) {
            seen = &w;
            EXPECT_EQ(w.Caption(), QStringLiteral("Адресная книга"));
            EXPECT_EQ(w.SSTab1->Tab(), 1);
            // Compaction has to wait for the close, so the counter must still be 0 while the
            // window is open.
            EXPECT_EQ(compactions, 0);
            if (c.how == std::string_view("OK"))
                w.cmdOK->click();
            else if (c.how == std::string_view("Отмена"))
                w.cmdCancel->click();
            else
                w.close();
        });
        const QVariantMap a = frmMain::ask(full);
        // A null pointer here means the queued function never met a visible window, so the
        // expectations inside it were never checked.
        EXPECT_NE(seen, nullptr) << c.how;
        EXPECT_EQ(a.value(QStringLiteral("CancelSelect")).toBool(), c.cancel) << c.how;
        EXPECT_EQ(a.value(QStringLiteral("Personal_ID")).toInt(), c.person) << c.how;
        EXPECT_EQ(compactions, 1) << c.how;
    }

    // The card of one person: its caption, no list, and no compaction after it.
    compactions = 0;
    const QVariantMap card = argumentsOf([&] { book.ShowPersProp(p); });
    whenShown([](frmMain &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Иванов - Справочные данные"));
        EXPECT_FALSE(w.LvwUser->isVisible());
        EXPECT_FALSE(w.cmdAddRecord->isVisible());
        EXPECT_TRUE(w.txtFamily->isVisible());
        EXPECT_EQ(w.FrameProp->Tag().toString(), QString::number(w.Personal_ID));
        w.close();
    });
    frmMain::ask(card);
    EXPECT_EQ(compactions, 0);
}

TEST_F(AddressBookWindow, ANewPersonDialogLinksTheArchiveProjectAndAnswersThePerson)
{
    book.setRProject(QStringLiteral("Архив\\Дом"));
    book.setInsArcPrj(true);
    const QVariantMap add = argumentsOf([&] { book.AddNewPerson(); });
    qint32 shown = 0;
    whenShown([&](frmMain &w) {
        // The new person already has a key when the window appears, before OK is pressed. The
        // answer is compared with this key further down.
        shown = w.Personal_ID;
        w.txtFamily->setText(QStringLiteral("Новиков"));
        w.cmdOK->click();
    });
    const QVariantMap a = frmMain::ask(add);
    ASSERT_GT(shown, 0);
    EXPECT_EQ(a.value(QStringLiteral("Personal_ID")).toInt(), shown);
    // The inner join returns only persons that have a link. One row with the typed name, the
    // archive project and True therefore proves the person and the link together.
    EXPECT_EQ(rows(QStringLiteral("SELECT p.FirstName, j.Project, j.InsArcPrj FROM PersonalData AS p INNER JOIN Projects AS j "
                                  "ON p.[Personal ID] = j.[Owner ID] WHERE j.OwnerType=0")),
              QStringLiteral("Новиков|Архив\\Дом|True"));
}

// A new person's card keeps its person however it closes: "Отмена" answers no person, the close
// box answers the new one as "OK" does.
TEST_F(AddressBookWindow, ANewPersonCardKeepsItsPersonAndTheCloseBoxAnswersIt)
{
    book.setRProject(QStringLiteral("Проекты\\Дом"));
    const QString persons = QStringLiteral("SELECT Count(*) FROM PersonalData");
    const QString links = QStringLiteral("SELECT Count(*) FROM Projects");
    int added = 0;
    for (const char *how : {"Отмена", "close"}) {
        const QVariantMap add = argumentsOf([&] { book.AddNewPerson(); });
        qint32 shown = 0;
        whenShown([&](frmMain &w) {
            shown = w.Personal_ID;
            if (std::string_view(how) == "Отмена")
                UserInput::press(w.cmdCancel);
            else
                w.close();
        });
        const QVariantMap a = frmMain::ask(add);
        ++added;
        ASSERT_GT(shown, 0) << how;
        const bool cancelled = std::string_view(how) == "Отмена";
        EXPECT_EQ(a.value(QStringLiteral("CancelSelect")).toBool(), cancelled) << how;
        EXPECT_EQ(a.value(QStringLiteral("Personal_ID")).toInt(), cancelled ? 0 : shown) << how;
        EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM PersonalData WHERE [Personal ID]=%1").arg(shown)),
                  QStringLiteral("1"))
            << how;
        // Both turns use the same database, so persons and links read "1/1" after the first and
        // "2/2" after the second. The cancelled person is counted too, with its link.
        EXPECT_EQ(rows(persons) + u'/' + rows(links), QString::number(added) + u'/' + QString::number(added)) << how;
    }
}

// F1 in a person's card opens its help as its help button does (here: the pages are missing,
// and the warning says so).
TEST_F(AddressBookWindow, F1InThePersonsCardOpensItsHelp)
{
    const qint32 p = person(QStringLiteral("Иванов"));
    const QVariantMap card = argumentsOf([&] { book.ShowPersProp(p); });
    // Capturing the arguments has already recorded a box. Without this clearing, the check for a
    // shown box at the end would pass even if F1 did nothing.
    TestEnv::boxes().clear();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки"));
    whenShown([](frmMain &w) {
        w.AppPath = AbFixture::winOf(TestEnv::makeDir(QStringLiteral("prog")));
        w.activateWindow();
        // The key press goes to the active window, so the card must be active before F1 is sent.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        UserInput::key(Qt::Key_F1);
        w.close();
    });
    frmMain::ask(card);
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_TRUE(TestEnv::boxes().shown().back().prompt.startsWith(QStringLiteral("Файл справки")))
        << TestEnv::boxes().shown().back().prompt.toStdString();
}

TEST_F(AddressBookWindow, AVisualStyleDrawsTheCardsControlsAndThePhotoBarAndTheClassicLookNone)
{
    person(QStringLiteral("Иванов"));
    for (const bool themed : {true, false}) {
        // The variable is set before the window is constructed, and each turn builds a new window,
        // so every control is made under the style being tested.
        qputenv("TOVREL_VISUAL_STYLE", themed ? "on" : "off");
        frmMain w;
        open(w);
        const MakeGlimra &g = MakeGlimra::instance();
        const struct {
            QWidget *control;
            const char *kind;
        } drawn[] = {{w.cmdAddRecord, "Button"},
                     {w.cmdExportToVCF, "Button"},
                     {w.Controls<Forms::CommandButton>(QStringLiteral("cmdDeleteOrgWeb")), "Button"},
                     {w.SSTab2, "SStab"},
                     {w.LvwProjects, "Listview"},
                     {w.Controls<Forms::Frame>(QStringLiteral("Frame1")), "Frame"},
                     {w.DataPhotoBar, "Data"}};
        for (const auto &d : drawn)
            EXPECT_EQ(g.kindOf(d.control), themed ? QString::fromLatin1(d.kind) : QString())
                << d.control->objectName().toStdString() << (themed ? " themed" : " classic");
    }
    // The variable belongs to the whole process and would change the look in later tests. The loop
    // has only non-fatal checks, so a failed one does not skip this line.
    qunsetenv("TOVREL_VISUAL_STYLE");
}

TEST_F(AddressBookWindow, AProjectChosenOrRootSwitchedLeavesOnlyTheProjectFilterPressed)
{
    inProject(person(QStringLiteral("Домов")), QStringLiteral("Проекты\\Дом"));
    inProject(person(QStringLiteral("Архивов")), QStringLiteral("Архив\\Дом"), true);
    person(QStringLiteral("Ничей"));
    const struct {
        const char *from, *button;
        QStringList listed;
    } cases[] = {{"NoPrj", "Browse", {QStringLiteral("Домов")}},
                 {"AllMsg", "Browse", {QStringLiteral("Домов")}},
                 // The project box is empty there: the other root has the empty project too.
                 {"NoPrj", "Projects", {}},
                 {"AllMsg", "Projects", {}}};
    for (const auto &c : cases) {
        // A window leaves its filter behind in this shared state, so it is reset in each case.
        // Otherwise the second case would start from the first one's filter.
        Lomdex::AbFilterMode() = 0;
        Lomdex::AbFilterProject().clear();
        frmMain w;
        open(w, QStringLiteral("Проекты\\Дом"));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        auto button = [&w](const char *key) { return w.tbPrj->Buttons().Item(QString::fromLatin1(key)); };
        // The press goes through the button's widget, so the toolbar's own handling of the pressed
        // state takes part as well as the window's handler. The check that follows makes sure the
        // starting filter is really down.
        UserInput::press(button(c.from)->widget());
        ASSERT_EQ(button(c.from)->Value(), Forms::Button::tbrPressed) << c.from;
        TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), {{QStringLiteral("Cancel"), false},
                                                                        {QStringLiteral("Path"), QStringLiteral("Проекты\\Дом")}});
        UserInput::press(button(c.button)->widget());
        EXPECT_EQ(texts(w.LvwUser), c.listed) << c.from << " " << c.button;
        // All three filter buttons are checked, because a filter left down beside CurPrj would
        // contradict the list on view.
        for (const char *key : {"CurPrj", "NoPrj", "AllMsg"})
            EXPECT_EQ(button(key)->Value(),
                      key == std::string_view("CurPrj") ? Forms::Button::tbrPressed : Forms::Button::tbrUnpressed)
                << c.from << " " << c.button << ": " << key;
        w.hide();
    }
}

TEST_F(AddressBookWindow, LabelsAndThePhotoNavigatorShowTheirCaptionsWhole)
{
    frmMain w;
    open(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Every label of the window, on every tab, holds its caption (wrapped where it is narrow).
    for (Forms::Label *l : w.findChildren<Forms::Label *>()) {
        if (l->Caption().isEmpty())
            continue;
        // The caption is wrapped at the label's inner width inside a rectangle 1 << 20 high, which
        // is practically unlimited. The measured height is thus what the text needs and can be
        // compared with what the label has.
        const QRect room = l->contentsRect();
        const QRect wrapped = QFontMetrics(l->font()).boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap,
                                                                   l->Caption());
        EXPECT_LE(wrapped.height(), room.height()) << l->objectName().toStdString() << ": " << l->Caption().toStdString();
    }
    EXPECT_LE(w.lblPhoto->geometry().bottom(), w.ScaledPicture->contentsRect().bottom());
    // The captions are set on the control directly, so the two-digit one can be measured without
    // storing twelve photos.
    for (const char *caption : {"Нет фото", "Фото 12"}) {
        w.DataPhotoBar->setCaption(QString::fromUtf8(caption));
        const int room = Forms::DataBar::captionRect(w.DataPhotoBar->partsRect()).width() - 3;
        EXPECT_LE(QFontMetrics(w.DataPhotoBar->font()).horizontalAdvance(w.DataPhotoBar->Caption()), room) << caption;
    }
    // The navigator stays inside the card and clear of its tabs.
    EXPECT_LE(w.DataPhotoBar->geometry().right(), w.FrameProp->contentsRect().right());
    EXPECT_GT(w.DataPhotoBar->geometry().left(), w.SSTab1->geometry().right());
    w.hide();
}

// A painted photo stands without the box's border; a person without one shows the bordered place.
TEST_F(AddressBookWindow, APaintedPhotoDropsTheBoxsBorder)
{
    const qint32 with = person(QStringLiteral("Фотов"));
    person(QStringLiteral("Безфотов"));
    QImage photo(40, 60, QImage::Format_RGB32);
    photo.fill(qRgb(200, 40, 40));
    {
        Dao::Database db = Base::open();
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Photo"));
        rs.AddNew();
        rs.setValue(QStringLiteral("Personal ID"), with);
        // The photo is stored in the BMP form that the window itself writes when one is added. The
        // new row reaches the table only with Update().
        rs.setValue(QStringLiteral("Photo"), dbPhoto::toBmp(photo));
        rs.Update();
        rs.Close();
        db.Close();
    }
    frmMain w;
    open(w);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The order goes from photo to none and back to photo, so the border has to be put back and
    // also removed again. 0 is no border and 1 the bordered place.
    for (const auto &[name, border] : {std::pair{"Фотов", 0}, std::pair{"Безфотов", 1}, std::pair{"Фотов", 0}}) {
        SCOPED_TRACE(name);
        // The row is looked up by its text in whichever view the list currently uses, so the click
        // does not depend on the view or on the order of the persons.
        const QModelIndex row = UserInput::rowWithText(w.LvwUser->currentView(), QString::fromUtf8(name));
        ASSERT_TRUE(row.isValid());
        UserInput::clickRow(w.LvwUser->currentView(), row);
        EXPECT_EQ(w.ScaledPicture->BorderStyle(), border);
        // The placeholder label and the border belong together: both show without a photo and both
        // are gone with one.
        EXPECT_EQ(w.lblPhoto->isHidden(), border == 0);
    }
    w.hide();
}

} // namespace
