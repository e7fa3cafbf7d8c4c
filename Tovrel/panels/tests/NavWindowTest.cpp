// Folder navigation of the view window and the right panel on a main window loaded over real
// project folders: roots and cuts by whole path components.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/NetworkConnections.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/tests/HistoryFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>

namespace {

class NavWindowTest : public HistoryFixture {};

// The network layer as the shell sees it, keeping the connections given up.
class RecordingNetwork : public Quenta::NetworkConnections {
public:
    QStringList cancelled;
    int openEnum(const Quenta::NetResource &, QList<Quenta::NetResource> &, int &) override { return 0; }
    int addConnection(const QString &, const QString &) override { return 0; }
    int cancelConnection(const QString &name, bool) override
    {
        cancelled << name;
        return 0;
    }
    QString userName() override { return {}; }
};

TEST_F(NavWindowTest, LeavingAViewOnANetworkShareLetsItsConnectionGo)
{
    load(project(QStringLiteral("Alpha")));
    auto network = std::make_unique<RecordingNetwork>();
    RecordingNetwork *net = network.get();
    std::unique_ptr<Quenta::NetworkConnections> kept = Quenta::setNetwork(std::move(network));
    // The view window shows a view opened from the project, rooted on a share.
    state().Par_dir = project(QStringLiteral("Alpha"));
    state().Root_dir = QStringLiteral("\\\\srv\\share");
    ASSERT_TRUE(activate(1, QStringLiteral("."))) << texts(1).join(u',').toStdString();
    EXPECT_EQ(net->cancelled, QStringList{QStringLiteral("\\\\srv\\share")});
    EXPECT_TRUE(state().Par_dir.isEmpty());
    EXPECT_TRUE(WinPath::samePath(state().Path1, project(QStringLiteral("Alpha"))));
    Quenta::setNetwork(std::move(kept));
}

TEST_F(NavWindowTest, DotInAFolderBesideTheProjectsRootGoesToItsDrive)
{
    // "Projects2" begins like the projects root but lies beside it.
    const QString beside = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Projects2/Sub")));
    load(project({}));
    state().DirRoot = QStringLiteral("C:");
    m_form->setDir1Path(beside);
    ASSERT_TRUE(WinPath::samePath(state().Path1, beside));
    ASSERT_TRUE(activate(1, QStringLiteral("."))) << texts(1).join(u',').toStdString();
    EXPECT_EQ(state().Path1, QStringLiteral("C:"));
    EXPECT_EQ(state().DirPath, QStringLiteral("C:"));
}

TEST_F(NavWindowTest, DotInARightPanelOfAlternativeFoldersTakesThemBackToTheirRoots)
{
    TestEnv::makeDir(QStringLiteral("Projects/Beta/Docs/Old"));
    load(project({}));
    m_form->Frame2()->show();
    PanelState &ps = panels().panel[4];
    const QStringList roots{project(QStringLiteral("Alpha")), project(QStringLiteral("Beta"))};
    ps.altFolders = roots;
    state().Path4.clear();
    state().Root_dir4 = roots.first();
    state().Template4 = QStringLiteral("*.*");
    panels().Navigate(QString(), state().Template4, 4, 0, QString(), ps.altFolders);
    ASSERT_TRUE(activate(4, QStringLiteral("Docs"))) << texts(4).join(u',').toStdString();
    ASSERT_TRUE(activate(4, QStringLiteral("Old"))) << texts(4).join(u',').toStdString();
    ASSERT_EQ(ps.altFolders.value_or(QStringList()),
              (QStringList{project(QStringLiteral("Alpha\\Docs\\Old")), project(QStringLiteral("Beta\\Docs\\Old"))}));
    ASSERT_TRUE(activate(4, QStringLiteral(".")));
    EXPECT_EQ(ps.altFolders.value_or(QStringList()), roots);
    EXPECT_TRUE(texts(4).contains(QStringLiteral("Docs"))) << texts(4).join(u',').toStdString();
    // At the root "." only keeps the row: nothing is listed, no step recorded.
    const int steps = state().history.Occupied(4);
    ASSERT_TRUE(activate(4, QStringLiteral(".")));
    EXPECT_EQ(ps.altFolders.value_or(QStringList()), roots);
    EXPECT_EQ(state().history.Occupied(4), steps);
    // The row showed an open folder meanwhile and has its own picture back.
    Forms::ListItem *dot = lv(4)->SelectedItem();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->Text(), QStringLiteral("."));
    EXPECT_EQ(dot->Icon(), QStringLiteral("Root"));
}

TEST_F(NavWindowTest, FocusAndClicksFollowThePanelTheUserWorksIn)
{
    load(project({}));
    m_form->Frame2()->show();
    Forms::Panel *status = panels().StatusPanel(QStringLiteral("Status"));
    ASSERT_NE(status, nullptr);
    panels().panel[4].statusText = QStringLiteral("Правая");
    panels().panel[4].statusToolTip = QStringLiteral("подсказка");
    lv(4)->setGridLines(true);
    // The focus makes the panel the active one and binds the quick search to it.
    emit lv(4)->GotFocus();
    EXPECT_EQ(m_form->Ind_listview, 4);
    EXPECT_EQ(panels().qSearch().ListView1(), panels().quickSearchList(4));
    EXPECT_EQ(status->Text(), QStringLiteral("Правая"));
    EXPECT_EQ(status->ToolTipText(), QStringLiteral("подсказка"));
    Forms::PopupMenu *pop = panels().popMenu2();
    ASSERT_NE(pop, nullptr);
    const int grid = pop->IndexForKey(QStringLiteral("mnuPopViewGridlines"));
    ASSERT_GT(grid, 0);
    EXPECT_TRUE(pop->Checked(grid));
    EXPECT_TRUE(m_form->Menus(QStringLiteral("mnuViewGridlines"))->Checked());
    if (const int cache = pop->IndexForKey(QStringLiteral("mnuPopCopyCacheApp"))) {
        EXPECT_TRUE(pop->Visible(cache));
        EXPECT_EQ(pop->Caption(cache), QStringLiteral("Добавить в Кэш"));
    }

    // A click routine run for another panel takes that panel's status line.
    panels().panel[1].statusText = QStringLiteral("Проекты");
    panels().ListView1_Click(1);
    EXPECT_EQ(status->Text(), QStringLiteral("Проекты"));
    EXPECT_FALSE(pop->Checked(grid));
    // An archive view leaves status and menus alone; the cache view takes only the status.
    panels().SetArcFlag(4, -1);
    panels().ListView1_Click(4);
    EXPECT_EQ(status->Text(), QStringLiteral("Проекты"));
    panels().SetArcFlag(4, 0);
    panels().panel[4].ieCache = true;
    panels().ListView1_Click(4);
    EXPECT_EQ(status->Text(), QStringLiteral("Правая"));
    EXPECT_FALSE(pop->Checked(grid));
    panels().panel[4].ieCache = false;
}

// A step of the focus that fails shows its box and the steps after it still run: here the filter
// strip cannot take the right panel's arrow, and the window is laid out anyway.
TEST_F(NavWindowTest, AFocusStepThatFailsIsReportedAndTheNextStepRuns)
{
    load(project(QStringLiteral("Alpha")));
    m_form->Frame2()->show();
    state().Path4 = state().Root_dir4 = project(QStringLiteral("Beta"));
    state().Template4 = QStringLiteral("*.*");
    panels().panel[4].altFolders = QStringList();
    panels().Navigate(state().Path4, state().Template4, 4, 0, QString(), std::nullopt);
    QApplication::processEvents();
    QWidget *rows1 = lv(1)->currentView()->viewport();
    UserInput::click(rows1, QPoint(rows1->width() / 2, rows1->height() - 4));
    ASSERT_EQ(m_form->Ind_listview, 1);
    const double height = lv(1)->Height();
    m_form->Toolbar2()->imageList()->Remove(QStringLiteral("Right"));
    lv(1)->setHeight(height / 2);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле Form1.ListView1_GotFocus"));
    QWidget *rows4 = lv(4)->currentView()->viewport();
    UserInput::click(rows4, QPoint(rows4->width() / 2, rows4->height() - 4));
    EXPECT_EQ(m_form->Ind_listview, 4);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_DOUBLE_EQ(lv(1)->Height(), height);
}

TEST_F(NavWindowTest, AnItemClickNamesTheFifthColumnAndKeyReleasesFetchIconsOrFitTheNames)
{
    load(project({}));
    Forms::ListView *list = lv(1);
    ASSERT_GE(list->ColumnHeaders().Count(), 5);
    Forms::ListItem *letter = list->ListItems().Add(0, {}, QStringLiteral("Письмо"), QStringLiteral("Inbox"), QStringLiteral("Inbox"));
    Forms::ListItem *file = list->ListItems().Add(0, {}, QStringLiteral("файл"), QStringLiteral("Any_File"), QStringLiteral("Any_File"));
    emit list->ItemClick(letter);
    EXPECT_EQ(list->ColumnHeaders().Item(5)->Text(), QStringLiteral("Отправитель"));
    EXPECT_EQ(m_form->Ind_listview, 1);
    emit list->ItemClick(file);
    EXPECT_EQ(list->ColumnHeaders().Item(5)->Text(), QStringLiteral("Атрибуты"));

    // Keys that move down ask for the icons of the rows now visible (a scroll); the others do not.
    int scrolls = 0;
    for (int n : {1, 2})
        QObject::connect(lv(n), &Forms::ListView::Scroll, [&scrolls] { ++scrolls; });
    struct Key { int panel, code; bool scrolls; };
    for (const Key &k : {Key{1, Forms::vbKeyPageDown, true}, Key{1, Forms::vbKeyEnd, true}, Key{1, Forms::vbKeyUp, false},
                         Key{1, Forms::vbKeyA, false}, Key{2, Forms::vbKeyPageDown, false}}) {
        scrolls = 0;
        int code = k.code;
        emit lv(k.panel)->KeyUp(code, 0);
        // The scroll's own handler may scroll on by itself.
        EXPECT_EQ(scrolls > 0, k.scrolls) << k.panel << " " << k.code;
    }
}

} // namespace

namespace {

// ".." selects the folder left: the view window finds it also under its display name, the right
// panel by its own name only (under a display name it selects "..").
TEST_F(NavWindowTest, DotDotSelectsTheFolderLeftAlsoUnderItsDisplayName)
{
    TestEnv::makeDir(QStringLiteral("Projects/Alpha/Docs"));
    TestEnv::makeDir(QStringLiteral("Projects/Alpha/Plain"));
    ShellNames::nnAppendRecord(project(QStringLiteral("Alpha")), QStringLiteral("Docs"), {}, QStringLiteral("Документы"), {}, 1);
    load(project(QStringLiteral("Alpha")));
    m_form->Frame2()->show();
    state().Path4 = state().Root_dir4 = project(QStringLiteral("Alpha"));
    state().Template4 = QStringLiteral("*.*");
    panels().Navigate(state().Path4, state().Template4, 4, 0, QString(), QStringList());
    for (int n : {1, 4}) {
        for (const QString &shown : {QStringLiteral("Документы"), QStringLiteral("Plain")}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(n).arg(shown).toStdString());
            ASSERT_TRUE(activate(n, shown)) << texts(n).join(u',').toStdString();
            ASSERT_TRUE(activate(n, QStringLiteral(".."))) << texts(n).join(u',').toStdString();
            QStringList selected;
            for (Forms::ListItem *item : lv(n)->ListItems())
                if (item->Selected())
                    selected << item->Text();
            const bool byDisplayName = shown == QStringLiteral("Документы");
            EXPECT_EQ(selected, QStringList{n == 4 && byDisplayName ? QStringLiteral("..") : shown});
        }
    }
}

} // namespace

namespace {

// ".." in a right panel that shows no folder and no alternative folders lists it again (the
// listing reports that it has no folder) instead of only keeping the row.
TEST_F(NavWindowTest, DotDotInARightPanelOfNoFolderListsItAgain)
{
    load(project({}));
    m_form->Frame2()->show();
    PanelState &ps = panels().panel[4];
    ps.altFolders = QStringList();
    state().Path4.clear();
    state().Root_dir4 = project(QStringLiteral("Alpha"));
    state().Template4 = QStringLiteral("*.*");
    ps.rootStatusText = QStringLiteral("Правая");
    // The right panel as the listing leaves it: its own rows "." and "..".
    Forms::ListItem *dot = lv(4)->ListItems().Add(0, QString(), QStringLiteral("."), QStringLiteral("Root"), QStringLiteral("Root"));
    Forms::ListItem *up = lv(4)->ListItems().Add(0, QString(), QStringLiteral(".."), QStringLiteral("DirUp"), QStringLiteral("DirUp"));
    ASSERT_TRUE(dot && up);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не найдена"));
    ASSERT_TRUE(activate(4, QStringLiteral("..")));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(panels().StatusPanel(QStringLiteral("Status"))->Text(), QStringLiteral("Правая"));
}

} // namespace
