// The pack chooser "Выбор Пачки" on packs made by the library: what it offers and selects,
// its answer to the opener, its toolbar commands' rows in the database, keys and layout.

#include "Perivo/windows/tests/PackListFixture.h"

#include "Perivo/windows/frmSelectPack.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include <QTimer>

class PackListChooser : public PackListDb {
protected:
    static QVariantMap opening(qint32 pack = 0, const QString &project = {}, int filter = Allmsg, bool cancel = true)
    {
        return {{QStringLiteral("PackNumber"), pack},
                {QStringLiteral("rProject"), project},
                {QStringLiteral("InsArcPrj"), false},
                {QStringLiteral("prjFiltr"), filter},
                {QStringLiteral("ShowCancelButton"), cancel}};
    }
    // The items as "№:name" of the selected one marked with "*".
    static QString shown(PerivoWindows::frmSelectPack &w)
    {
        QStringList out;
        for (Forms::ListItem *item : w.ListView1->ListItems())
            out << (item->Selected() ? QStringLiteral("*") : QString()) + item->SubItems(1) + u':' + item->Text();
        return out.join(u' ');
    }
    // The pack of DataTb1's letters: the chooser keeps them with the selection.
    static QString letters(PerivoWindows::frmSelectPack &w)
    {
        QStringList out;
        Dao::Recordset &rs = w.DataTb1.recordset();
        if (!(rs.eof() && rs.bof()))
            for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
                out << rs.value(QStringLiteral("Subject")).toString();
        return out.join(u',');
    }
};

TEST_F(PackListChooser, OffersTheSelectionNewestFirstAndSelectsTheAskedPack)
{
    const qint32 a = addPack(QStringLiteral("Альфа"), prj(QStringLiteral("Клиент")));
    const qint32 b = addPack(QStringLiteral("Бета"), prj(QStringLiteral("Клиент\\Договор")));
    addPack(QStringLiteral("Гамма"));
    const qint32 recycled = addPack(QStringLiteral("В корзине"), prj(QStringLiteral("Клиент")));
    p.DeletePack2(recycled);
    addLetter(QStringLiteral("первое"), b);
    addLetter(QStringLiteral("в корзине"), b, {}, false, QStringLiteral("Recycle"));

    PerivoWindows::frmSelectPack w;
    EXPECT_EQ(w.Caption(), QStringLiteral("Выбор Пачки"));
    w.open(opening(0, prj(QStringLiteral("Клиент")), InsCurPrj));
    // Packs in the recycle bin are never offered; item 1, the newest, is current.
    EXPECT_EQ(shown(w), QStringLiteral("*1:Бета 2:Альфа"));
    EXPECT_EQ(letters(w), QStringLiteral("первое"));
    EXPECT_EQ(w.ListView1->ListItems().Item(1)->SubItems(2), prj("Клиент\\Договор"));

    w.open(opening(a));
    EXPECT_EQ(shown(w), QStringLiteral("1:Гамма 2:Бета *3:Альфа"));
    // A number that is not offered selects nothing; OK then chooses nothing.
    w.open(opening(9999));
    EXPECT_EQ(shown(w), QStringLiteral("1:Гамма 2:Бета 3:Альфа"));
    w.cmdOK->click();
    EXPECT_FALSE(w.answer().value(QStringLiteral("Request")).toBool());
    EXPECT_EQ(w.answer().value(QStringLiteral("Count")).toInt(), 3);

    // "№" shows first; the items have no pictures.
    EXPECT_EQ(w.ListView1->reportView()->header()->visualIndex(1), 0);
    EXPECT_EQ(w.ListView1->ListItems().Item(1)->Icon(), QString());

    // A project key with a double quote selects its packs; an empty selection answers nothing.
    const QString quoted = prj(QStringLiteral("Дом \"Ромашка\""));
    const qint32 q = addPack(QStringLiteral("Ромашка"), quoted);
    w.open(opening(0, quoted, CurPrj));
    EXPECT_EQ(shown(w), QStringLiteral("*1:Ромашка"));
    EXPECT_EQ(w.ListView1->ListItems().Item(1)->Tag().toInt(), q);
    w.open(opening(0, prj(QStringLiteral("Пусто")), CurPrj));
    EXPECT_EQ(shown(w), QString());
    w.cmdOK->click();
    EXPECT_FALSE(w.answer().value(QStringLiteral("Request")).toBool());
    w.open(opening());
    ASSERT_EQ(shown(w), QStringLiteral("*1:Ромашка 2:Гамма 3:Бета 4:Альфа"));

    // The chosen item's number and name; a click makes its letters current.
    w.ListView1->setSelectedItem(w.ListView1->ListItems().Item(3));
    w.ListView1_ItemClick();
    EXPECT_EQ(letters(w), QStringLiteral("первое"));
    w.cmdOK->click();
    const QVariantMap answer = w.answer();
    EXPECT_TRUE(answer.value(QStringLiteral("Request")).toBool());
    EXPECT_EQ(answer.value(QStringLiteral("PackNumber")).toInt(), b);
    EXPECT_EQ(answer.value(QStringLiteral("PackName")).toString(), QStringLiteral("Бета"));
}

TEST_F(PackListChooser, TheNumberColumnShowsFirstWithTheRunningNumbersWhileTheUserMoves)
{
    addPack(QStringLiteral("Альфа"));
    const qint32 b = addPack(QStringLiteral("Бета"));
    addPack(QStringLiteral("Гамма"));
    PerivoWindows::frmSelectPack::registerWindow();
    // What the user reads at the left edge of each row, top to bottom.
    const auto leftColumn = [](PerivoWindows::frmSelectPack &w) {
        QTreeView *view = w.ListView1->reportView();
        QStringList out{view->model()->headerData(view->header()->logicalIndexAt(0), Qt::Horizontal).toString()};
        for (int row = 0; row < view->model()->rowCount(); ++row)
            out << view->indexAt(QPoint(2, view->visualRect(view->model()->index(row, 0)).center().y()))
                       .data()
                       .toString();
        return out.join(u' ');
    };
    QStringList seen;
    const TestEnv::RealWindow real(QStringLiteral("frmSelectPack"), [&](QWidget &top) {
        auto &w = static_cast<PerivoWindows::frmSelectPack &>(top);
        seen << leftColumn(w);
        UserInput::key(Qt::Key_Down);
        UserInput::key(Qt::Key_Down);
        seen << leftColumn(w);
        UserInput::key(Qt::Key_Up);
        UserInput::key(Qt::Key_Return);
    });
    qint32 number = 0;
    QString name;
    ASSERT_TRUE(p.SelectPack2(number, {}, false, Allmsg, true, {}, &name));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("№ 1 2 3"), QStringLiteral("№ 1 2 3")}));
    EXPECT_EQ(number, b);
    EXPECT_EQ(name, QStringLiteral("Бета"));
}

TEST_F(PackListChooser, OpenerReturnsTheChoiceAndKeepsItsValuesOnCancel)
{
    const qint32 a = addPack(QStringLiteral("Альфа"));
    addPack(QStringLiteral("Бета"));
    PerivoWindows::frmSelectPack::registerWindow();
    const Boxes::DialogFactory chooser = Boxes::registeredDialog(QStringLiteral("frmSelectPack"));
    ASSERT_TRUE(chooser);
    auto run = [&](const std::function<void(PerivoWindows::frmSelectPack &)> &user, const QVariantMap &args) {
        QTimer::singleShot(0, [user] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<PerivoWindows::frmSelectPack *>(top); w && w->isVisible())
                    user(*w);
        });
        return chooser(args);
    };
    auto key = [](PerivoWindows::frmSelectPack &w, int code) { w.Form_KeyUp(code, 0); };
    // Enter is OK and answers with the selected pack.
    QVariantMap got = run([&](auto &w) {
        w.ListView1->setSelectedItem(w.ListView1->ListItems().Item(2));
        key(w, 13);
    }, opening());
    EXPECT_TRUE(got.value(QStringLiteral("Request")).toBool());
    EXPECT_EQ(got.value(QStringLiteral("PackNumber")).toInt(), a);
    // Without a cancel button Esc and the close box still cancel.
    got = run([&](auto &w) {
        EXPECT_FALSE(w.cmdCancel->isVisible());
        key(w, 27);
    }, opening(0, {}, Allmsg, false));
    EXPECT_FALSE(got.value(QStringLiteral("Request")).toBool());
    got = run([](auto &w) { w.close(); }, opening());
    EXPECT_FALSE(got.value(QStringLiteral("Request")).toBool());

    // Through the library: the caller's status bar counts the packs before the window shows;
    // a cancel leaves number and name as they were.
    qint32 number = 77;
    QString name = QStringLiteral("было");
    QString status, statusWhenShown = QStringLiteral("not shown");
    {
        const TestEnv::RealWindow real(QStringLiteral("frmSelectPack"), [&](QWidget &) {
            statusWhenShown = status;
            UserInput::key(Qt::Key_Escape);
        });
        EXPECT_FALSE(p.SelectPack2(number, {}, false, Allmsg, true, [&](const QString &t) { status = t; }, &name));
    }
    EXPECT_EQ(number, 77);
    EXPECT_EQ(name, QStringLiteral("было"));
    EXPECT_EQ(statusWhenShown, QStringLiteral("Всего пачек: 2"));

    // A program without the library's windows says so instead of choosing nothing silently.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPack"), {});
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Окно \"Выбор Пачки\" недоступно."));
    EXPECT_FALSE(p.SelectPack(number));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

TEST_F(PackListChooser, RecycleAndDeleteActOnTheCurrentPackAndKeepTheListInStep)
{
    const qint32 a = addPack(QStringLiteral("Альфа"), prj(QStringLiteral("Клиент")));
    const qint32 b = addPack(QStringLiteral("Бета"), prj(QStringLiteral("Клиент")));
    const qint32 c = addPack(QStringLiteral("Гамма"), prj(QStringLiteral("Клиент")));
    const qint32 inB = addLetter(QStringLiteral("в бете"), b);
    addLetter(QStringLiteral("в альфе"), a);
    PerivoWindows::frmSelectPack w;
    w.open(opening(b, prj(QStringLiteral("Клиент")), CurPrj));
    ASSERT_EQ(shown(w), QStringLiteral("1:Гамма *2:Бета 3:Альфа"));

    // Recycle on the second of three, then OK: the answer is the pack now in the second row.
    w.Toolbar1->ClickButton(QStringLiteral("Recycle"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs WHERE N=%1").arg(b), {"Deleted"}), QStringLiteral("T"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Letters WHERE key=%1").arg(inB), {"MailFolder"}), QStringLiteral("Recycle"));
    EXPECT_EQ(shown(w), QStringLiteral("1:Гамма *2:Альфа"));
    EXPECT_EQ(letters(w), QStringLiteral("в альфе"));
    w.cmdOK->click();
    EXPECT_EQ(w.answer().value(QStringLiteral("PackNumber")).toInt(), a);
    EXPECT_EQ(w.answer().value(QStringLiteral("PackName")).toString(), QStringLiteral("Альфа"));

    // Delete deletes it for good at once, without a question, with its link and its letter.
    w.Toolbar1->ClickButton(QStringLiteral("Del"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Packs WHERE N=%1").arg(a)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE ObjType=1 AND [Obj ID]=%1").arg(a)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM PackItems WHERE Pack_N=%1").arg(a)), 0);
    EXPECT_EQ(shown(w), QStringLiteral("*1:Гамма"));

    // Disbanding takes the pack away and leaves its letters in its project.
    const qint32 inC = addLetter(QStringLiteral("в гамме"), c);
    w.ListView1_ItemClick();
    w.Toolbar1->ClickButton(QStringLiteral("ReDistr"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Packs WHERE N=%1").arg(c)), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0 AND [Obj ID]=%1").arg(inC), {"Project"}),
              prj("Клиент"));
    EXPECT_EQ(shown(w), QString());

    // Every command but a new pack does nothing on an empty list.
    for (const char *command : {"PackProp", "ReDistr", "Recycle", "Del"})
        w.Toolbar1->ClickButton(QString::fromLatin1(command));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST_F(PackListChooser, LayoutFollowsTheWindowAndWidensOnlyANarrowProjectColumn)
{
    PerivoWindows::frmSelectPack w;
    w.open(opening());
    w.Show();
    auto &cols = w.ListView1->ColumnHeaders();
    for (const QSize size : {QSize(700, 300), QSize(1200, 500), QSize(20, 20)}) {
        w.resize(size);
        QApplication::processEvents();
        w.Form_Resize();
        EXPECT_GE(w.ListView1->Height(), 0);
        EXPECT_NEAR(w.cmdOK->Top(), std::max(0.0, w.ScaleHeight() - w.cmdOK->Height() - 60), 15);
        EXPECT_NEAR(w.Picture1->Top(), w.cmdOK->Top(), 15);
        const double free = w.ListView1->Width() - cols.Item(1)->Width() - cols.Item(2)->Width();
        EXPECT_GE(cols.Item(3)->Width() + 15, free) << size.width();
    }
    // A wider project column keeps its width.
    cols.Item(3)->setWidth(30000);
    w.Form_Resize();
    EXPECT_NEAR(cols.Item(3)->Width(), 30000, 15);
    // F11 toggles between normal and maximised.
    w.Form_KeyUp(122, 0);
    EXPECT_EQ(w.WindowState(), Forms::vbMaximized);
    w.Form_KeyUp(122, 0);
    EXPECT_EQ(w.WindowState(), Forms::vbNormal);
}

TEST_F(PackListChooser, PropertiesAndNewPackGoThroughThePackWindow)
{
    const qint32 a = addPack(QStringLiteral("Альфа"), prj(QStringLiteral("Клиент")));
    const qint32 b = addPack(QStringLiteral("Бета"), prj(QStringLiteral("Клиент")));
    addLetter(QStringLiteral("в альфе"), a);
    auto window = [](const QString &name, const QString &project) {
        return QVariantMap{{QStringLiteral("txtName"), name},
                           {QStringLiteral("LvwPrj"), QVariantList{QVariantMap{{QStringLiteral("Project"), project},
                                                                               {QStringLiteral("InsArcPrj"), false}}}},
                           {QStringLiteral("Request"), true}};
    };
    PerivoWindows::frmSelectPack w;
    w.open(opening(0, prj(QStringLiteral("Клиент")), CurPrj));
    ASSERT_EQ(shown(w), QStringLiteral("*1:Бета 2:Альфа"));

    // A new name shows in the item at once.
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackProp"), window(QStringLiteral("Бета новая"), prj("Клиент")));
    w.Toolbar1->ClickButton(QStringLiteral("PackProp"));
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value("PackNumber").toInt(), b);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs WHERE N=%1").arg(b), {"Name"}), QStringLiteral("Бета новая"));
    EXPECT_EQ(shown(w), QStringLiteral("*1:Бета новая 2:Альфа"));

    // A pack moved to another project leaves the list; the next one becomes current.
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackProp"), window(QStringLiteral("Бета новая"), prj("Другой")));
    w.Toolbar1->ClickButton(QStringLiteral("PackProp"));
    EXPECT_EQ(shown(w), QStringLiteral("*1:Альфа"));
    EXPECT_EQ(letters(w), QStringLiteral("в альфе"));

    // A new pack lands in the chooser's project and comes first, selected and numbered 1.
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackProp"), window(QStringLiteral("Свежая"), prj("Клиент")));
    w.Toolbar1->ClickButton(QStringLiteral("NewPack"));
    EXPECT_EQ(shown(w), QStringLiteral("*1:Свежая 2:Альфа"));
    const qint32 fresh = w.ListView1->ListItems().Item(1)->Tag().toInt();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=1 AND [Obj ID]=%1").arg(fresh), {"Project"}),
              prj("Клиент"));
}
