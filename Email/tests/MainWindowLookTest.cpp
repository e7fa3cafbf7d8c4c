// What the user sees of the mail client's main window through the program's own start-up, with
// the mouse: the send commands' pictures in the status bar, the letter list's first column as
// wide as its longest subject or pack name, the letter view's tab captions and, in a visual
// style, the letter list and the letter view drawn by the drawing libraries.

#include "Email/EmailStartup.h"
#include "Email/tests/ListFixture.h"
#include "Glimra/MakeGlimra.h"
#include "Lomdex/LomdexDb.h"
#include "Mirvane/Mirvane.h"
#include "Perivo/windows/LetterProjects.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTreeView>
#include <QtTest/QTest>

namespace {

// The pointer shapes a window takes, in order, each change once.
class PointerLog : public QObject {
public:
    explicit PointerLog(QWidget *w) : m_w(w) { w->installEventFilter(this); }
    QList<Qt::CursorShape> shapes;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_w && e->type() == QEvent::CursorChange && (shapes.isEmpty() || shapes.last() != m_w->cursor().shape()))
            shapes << m_w->cursor().shape();
        return false;
    }

private:
    QWidget *m_w;
};

} // namespace

class MainWindowLook : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        Email::installStartup(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
        form = std::make_unique<Email::MDIForm1>();
        form->runLoad();
        form->setProjectButtons();
        form->prepareFilter();
        form->Show();
        form->resize(1200, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->Form_Activate();
        // The unsorted letters, as a user who picks them.
        form->tbPrj_ButtonClick(QStringLiteral("NoPrj"));
    }
    void TearDown() override
    {
        form.reset();
        Perivo::setLetterManager({});
        Perivo::setWebLinkOpener({});
        Lomdex::setShellRequest({});
    }

    void chooseFolder(const QString &text)
    {
        const QModelIndex node = UserInput::rowWithText(form->TreeView1, text);
        ASSERT_TRUE(node.isValid()) << text.toStdString();
        UserInput::clickRow(form->TreeView1, node);
        ASSERT_TRUE(UserInput::waitUntil([&] { return form->TreeView1->SelectedItem()->Text() == text; }));
    }
    // Whether the first column shows the whole of a text of the list.
    bool firstColumnHolds(const QString &text) const
    {
        QTreeView *view = form->ListView1->reportView();
        return view->header()->sectionSize(0) >= view->fontMetrics().horizontalAdvance(text);
    }
};

// The send commands put their picture beside their text in the first panel, drawn there.
TEST_F(MainWindowLook, SendShowsItsPictureBesideItsStatusText)
{
    Forms::Panel *panel = form->StatusBar1->Panels().Item(1);
    UserInput::press(form->Toolbar1->Buttons().Item(QStringLiteral("Send"))->widget());
    ASSERT_TRUE(UserInput::waitUntil([&] { return panel->Text() == QStringLiteral("Отправлено писем: 0"); }));
    ASSERT_FALSE(panel->Picture().isNull()) << "the \"OK\" picture";
    const QImage shown = panel->label()->grab().toImage();
    panel->setPicture(Forms::Picture());
    EXPECT_NE(panel->label()->grab().toImage(), shown) << "the picture is drawn in the panel";
}

// A long subject and a long pack name are shown whole in the first column, in a mail folder and
// in the packs node alike.
TEST_F(MainWindowLook, TheFirstColumnFitsItsLongestText)
{
    const QString subject = QStringLiteral("Очень длинная тема письма, которую нельзя обрезать на середине слова ") +
                            QString(20, u'ж');
    store(plain(subject.toUtf8().constData()), "Inbox", 5);
    const QString pack = QStringLiteral("Пачка с очень длинным именем, какое дают договорам ") + QString(20, u'ш');
    exec({QStringLiteral("INSERT INTO Packs (N, Name) VALUES (1, '%1')").arg(pack)});
    chooseFolder(QStringLiteral("Исходящие"));
    chooseFolder(QStringLiteral("Входящие"));
    ASSERT_EQ(column(1).value(0), subject);
    EXPECT_TRUE(firstColumnHolds(subject));
    chooseFolder(QStringLiteral("Пачки"));
    ASSERT_EQ(column(1).value(0), pack);
    EXPECT_TRUE(firstColumnHolds(pack));
}

// The letter view's tabs read as designed; in a visual style the list and the view's controls
// are drawn by the drawing libraries.
TEST_F(MainWindowLook, TheViewsTabsAndThemedControls)
{
    const QStringList captions = {QStringLiteral("Текст"), QStringLiteral("HTML"), QStringLiteral("Files"),
                                  QStringLiteral("Проекты"), QStringLiteral("Пачки")};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(form->Text->SSTab1->TabCaption(i), captions[i]) << i;
    ASSERT_TRUE(MakeGlimra::themeActive());
    MakeGlimra &g = MakeGlimra::instance();
    Email::frmText &t = *form->Text;
    for (QWidget *w : std::initializer_list<QWidget *>{form->ListView1, t.SSTab1, t.cmdDel[1], t.Data1Bar, t.lvwTo, t.ListView1,
                                                       t.Projects->LvwPrj, t.Projects->LvwPacks, t.Projects->tbPacks})
        EXPECT_TRUE(g.isRegistered(w)) << w->objectName().toStdString();
    EXPECT_TRUE(Mirvane().isRegistered(t.ListView1));
}

// A pack's letters are stepped through with the view's navigator, Data1's bar drawn themed: its
// arrows move between the letters, its number stands in the middle of its box.
TEST_F(MainWindowLook, TheViewsNavigatorStepsThroughAPacksLettersItsNumberCentred)
{
    for (int day = 1; day <= 3; ++day) {
        const QByteArray subject = "письмо " + QByteArray::number(day);
        const qint32 key = store(plain(subject.constData()), "Inbox", day);
        exec({QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, %1)").arg(key)});
    }
    exec({R"(INSERT INTO Packs (N, Name, Deleted) VALUES (1, "Счета", False))"});
    UserInput::clickRow(form->TreeView1, UserInput::rowWithText(form->TreeView1, QStringLiteral("Пачки")));
    ASSERT_EQ(form->ListView1->ListItems().Count(), 1);
    UserInput::clickRow(form->ListView1->currentView(), UserInput::rowWithText(form->ListView1->currentView(), QStringLiteral("Счета")));
    Email::frmText &t = *form->Text;
    Forms::DataBar *bar = t.Data1Bar;
    ASSERT_TRUE(UserInput::waitUntil([bar] { return bar->isVisible(); }));
    const auto shown = [&] { return bar->Caption() + u'|' + t.lblSubject->text(); };
    const QString first = shown();
    EXPECT_TRUE(first.startsWith(QStringLiteral("1|письмо "))) << first.toStdString();
    QStringList seen{first};
    struct Step { int button; const char *position; };
    for (const Step &s : {Step{Forms::DataBar::Next, "2"}, Step{Forms::DataBar::Last, "3"}, Step{Forms::DataBar::Next, "3"},
                          Step{Forms::DataBar::Previous, "2"}, Step{Forms::DataBar::First, "1"},
                          Step{Forms::DataBar::Previous, "1"}}) {
        UserInput::click(bar, Forms::DataBar::buttonRect(bar->partsRect(), s.button).center());
        EXPECT_EQ(bar->Caption(), QLatin1String(s.position)) << s.button;
        seen << shown();
    }
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 3) << seen.join(u' ').toStdString();
    EXPECT_EQ(shown(), first);

    // The digit's ink stands as far from either side of the caption box.
    const QImage shot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect K = Forms::DataBar::captionRect(bar->partsRect()).adjusted(2, 2, -2, -2);
    const QRgb ground = shot.pixel(K.left(), K.center().y());
    int left = -1, right = -1;
    for (int x = K.left(); x <= K.right(); ++x)
        for (int y = K.top(); y <= K.bottom(); ++y)
            if (qGray(shot.pixel(x, y)) < qGray(ground) - 60) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
    ASSERT_GE(left, 0) << "the number is drawn";
    EXPECT_LE(std::abs((left - K.left()) - (K.right() - right)), 2) << left << ".." << right << " in " << K.left() << ".." << K.right();
}

// Importing a letter file shows the hourglass on the main window while the letter is read; the
// pointer is the window's own again before the folder chooser asks where it goes.
TEST_F(MainWindowLook, ImportingALetterShowsTheHourglassWhileItIsRead)
{
    Boxes::FileDialogAnswer chosen;
    chosen.cancelled = false;
    chosen.fileName = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("letter.eml"), plain("импорт")));
    TestEnv::boxes().answerFile(chosen, QStringLiteral("Импорт письма из файла"));
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectMailFolder"), {{QStringLiteral("dlgCancel"), true}});
    PointerLog log(form.get());
    QWidget *face = form->Toolbar1->Buttons().Item(QStringLiteral("New"))->widget();
    const QString why = UserInput::chooseInPopupOpenedBy(
        [face] { UserInput::click(face, QPoint(face->width() - 3, face->height() / 2)); },
        {QStringLiteral("Импорт писем ...")});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    ASSERT_TRUE(UserInput::waitUntil([&] { return !TestEnv::shownDialog(QStringLiteral("frmSelectMailFolder")).isEmpty(); }));
    EXPECT_EQ(log.shapes, QList<Qt::CursorShape>({Qt::WaitCursor, Qt::ArrowCursor}));
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmSelectMailFolder")).value(QStringLiteral("txtSubject")).toString(),
              QStringLiteral("импорт"));
}

// Every picture of the main window's lists and toolbars is an icon of the installed theme, not
// the lettered square drawn when the theme has none of the names asked for.
class EmailPictures : public ListFixture {};

TEST_F(EmailPictures, EveryListPictureIsARealIcon)
{
    Email::MDIForm1 form;
    form.runLoad();
    QStringList lettered;
    const auto look = [&](const char *where, Forms::ImageList *list) {
        for (int i = 1; i <= list->Count(); ++i) {
            const QImage img = list->Item(i)->Picture().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            if (img.width() > 2 && img.pixelColor(0, 0) == QColor(0x20, 0x40, 0x80) && img.pixelColor(1, 1) == QColor(0xE0, 0xE8, 0xF0))
                lettered << QLatin1String(where) + u':' + list->Item(i)->Key();
        }
    };
    look("MDIForm1.ImageList1", form.ImageList1);
    look("MDIForm1.ImageList2", form.ImageList2);
    look("MDIForm1.ImgLBrowse", form.ImgLBrowse);
    look("frmFolders.ImageList1", form.Folders->ImageList1);
    look("frmList.ImageList1", form.List->ImageList1);
    look("frmList.imlMenu", form.List->imlMenu);
    look("frmText.ImageList1", form.Text->ImageList1);
    look("frmText.ImageList2", form.Text->ImageList2);
    EXPECT_TRUE(lettered.isEmpty()) << lettered.join(u' ').toStdString();
}
