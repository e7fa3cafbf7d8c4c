// The work properties window's "Добавить файлы": the file picker opens on the selected folder of
// the tab and the chosen names join the masks after the selected one; a missing folder is named
// and opens nothing.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/dialogs/frmSelectFile.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/panels/windows/PanelPaintTemplates.h"
#include "Tovrel/works/frmWorkProp.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window with the program's start-up, which registers the work dialog and its picker.
std::unique_ptr<Form1> startedShell()
{
    auto form = std::make_unique<Form1>();
    form->setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(*form);
    return form;
}

template <class T>
T *shown(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible() && (name.isEmpty() || t->objectName() == name))
            return t;
    return nullptr;
}

} // namespace

TEST(WorkFilePicker, ChosenFilesBecomeMasksOfTheTab)
{
    const auto shell = startedShell();
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Работа")));
    TestEnv::writeFile(QStringLiteral("Работа/смета.xls"), "x");
    TestEnv::writeFile(QStringLiteral("Работа/план.doc"), "x");
    Boxes::DialogFactory dialog = Boxes::registeredDialog(QStringLiteral("frmWorkProp"));
    ASSERT_TRUE(dialog);
    // The picker is the box layer's named window, shown for real here.
    const TestEnv::RealWindow real(QStringLiteral("frmSelectWorkFiles"), [](QWidget &) {}, QStringLiteral("frmSelectFile"));
    int step = 0;
    QString masksSeen;
    QTimer timer;
    // A run that never reaches its end closes the work dialog instead of hanging.
    const QDeadlineTimer deadline(60000);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *picker = shown<Dialogs::frmSelectFile>({})) {
            if (deadline.hasExpired()) {
                ADD_FAILURE() << "the picker stayed open at step " << step;
                picker->cmdCancel_Click();
                return;
            }
            // Acted on once it lists the folder's two files.
            if (step != 1 || picker->ListView1->ListItems().Count() < 2)
                return;
            step = 2;
            for (Forms::ListItem *item : picker->ListView1->ListItems())
                item->setSelected(true);
            picker->moveRight();
            QTimer::singleShot(0, picker, [picker] { picker->cmdOK_Click(); });
            return;
        }
        auto *work = shown<frmWorkProp>(QStringLiteral("frmWorkProp"));
        if (!work)
            return;
        Forms::ListView *masks = work->LvwTemplates[0];
        QListWidgetItem *path = work->LvwPath[0]->item(0);
        if (step == 0) {
            // A folder that is not there is named; then the real one.
            Forms::ListItem *first = masks->ListItems().Item(1);
            first->setSelected(true);
            masks->setSelectedItem(first);
            path->setText(folder + QStringLiteral("\\нет"));
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не существует!"));
            work->cmdAddFiles->click();
            path->setText(folder);
            step = 1;
            // Queued: the picker's own loop runs outside this handler.
            QMetaObject::invokeMethod(work->cmdAddFiles, "click", Qt::QueuedConnection);
        } else if (step == 2 && (WorkProp::JoinListItems(masks) != QStringLiteral("*.txt") || deadline.hasExpired())) {
            // The picker hides before its answer reaches the masks: the masks are read once they
            // changed.
            step = 3;
            masksSeen = WorkProp::JoinListItems(masks);
            work->cmdOK->click();
        } else if (deadline.hasExpired()) {
            ADD_FAILURE() << "stopped at step " << step;
            work->reject();
        }
    });
    timer.start(20);
    const QVariantMap answer = dialog({{QStringLiteral("txtName"), QStringLiteral("Работа")},
                                       {QStringLiteral("LvwPath1"), QStringList{folder}},
                                       {QStringLiteral("LvwTemplates1"), QStringLiteral("*.txt")}});
    timer.stop();
    EXPECT_EQ(step, 3);
    EXPECT_EQ(real.shown(), 1);
    EXPECT_EQ(masksSeen, QStringLiteral("*.txt,план.doc,смета.xls"));
    EXPECT_EQ(answer.value(QStringLiteral("LvwTemplates1")).toString(), QStringLiteral("*.txt,план.doc,смета.xls"));
    EXPECT_TRUE(answer.value(QStringLiteral("oFlag")).toBool());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// "Добавить файлы" asks the box layer for the picker on the selected folder without its
// trailing "\\"; the answered names go after the selected mask in order, a name with a comma
// as two masks, names already there again; Cancel leaves the masks.
TEST(WorkFilePicker, AnsweredNamesGoAfterTheSelectedMask)
{
    const auto shell = startedShell();
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Работа")));
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectWorkFiles"), {{QStringLiteral("Cancel"), true}});
    TestEnv::boxes().answerDialog(
        QStringLiteral("frmSelectWorkFiles"),
        {{QStringLiteral("Cancel"), false},
         {QStringLiteral("chosen"), QStringList{QStringLiteral("СМЕТА.XLS"), QStringLiteral("а,б.doc"), QStringLiteral("план.doc")}}});
    QStringList seen;
    const TestEnv::RealWindow real(QStringLiteral("frmWorkProp"), [&](QWidget &window) {
        auto &work = static_cast<frmWorkProp &>(window);
        Forms::ListView *masks = work.LvwTemplates[0];
        Forms::ListItem *first = masks->ListItems().Item(1);
        first->setSelected(true);
        masks->setSelectedItem(first);
        work.cmdAddFiles->click();
        seen << WorkProp::JoinListItems(masks);
        EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmSelectWorkFiles")).value(QStringLiteral("Path")).toString(), folder);
        work.cmdAddFiles->click();
        seen << WorkProp::JoinListItems(masks) << masks->SelectedItem()->Text();
        work.cmdOK->click();
    });
    Boxes::Dialog(QStringLiteral("frmWorkProp"), {{QStringLiteral("txtName"), QStringLiteral("Работа")},
                                                  {QStringLiteral("LvwPath1"), QStringList{folder + QStringLiteral("\\")}},
                                                  {QStringLiteral("LvwTemplates1"), QStringLiteral("*.txt,план.doc")}});
    EXPECT_EQ(real.shown(), 1);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("*.txt,план.doc"), QStringLiteral("*.txt,СМЕТА.XLS,а,б.doc,план.doc,план.doc"),
                                 QStringLiteral("план.doc")}));
}

namespace {

// Whether a picture is more than one flat colour.
bool drawn(const Forms::Picture &p)
{
    const QImage image = p.pixmap().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
    return false;
}

} // namespace

// The picker's lists take the pictures of the work window's first template list, and what they
// fetch stays there for it; the tree and the buttons have drawn pictures, not flat squares.
TEST(WorkFilePicker, ThePickerSharesTheFirstTemplateListsPictures)
{
    const auto shell = startedShell();
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Работа")));
    TestEnv::writeFile(QStringLiteral("Работа/смета.xls"), "x");
    bool picked = false;
    const TestEnv::RealWindow work(QStringLiteral("frmWorkProp"), [&](QWidget &window) {
        auto &d = static_cast<frmWorkProp &>(window);
        Forms::ImageList *templates = d.ImageList2[0];
        EXPECT_TRUE(drawn(templates->Item(QStringLiteral("Any_File"))->Picture()));
        {
            const TestEnv::RealWindow picker(
                QStringLiteral("frmSelectWorkFiles"),
                [&](QWidget &w) {
                    auto &p = static_cast<Dialogs::frmSelectFile &>(w);
                    picked = true;
                    EXPECT_EQ(p.ListView1->SmallIcons(), templates);
                    EXPECT_EQ(p.ListView2->Icons(), templates);
                    for (const char *key : {"Right", "Left", "CloseFold", "OpenFold"})
                        EXPECT_TRUE(drawn(p.ImageList1->Item(QString::fromLatin1(key))->Picture())) << key;
                    p.cmdCancel_Click();
                },
                QStringLiteral("frmSelectFile"));
            d.cmdAddFiles->click();
        }
        d.cmdCancel->click();
    });
    Boxes::Dialog(QStringLiteral("frmWorkProp"), {{QStringLiteral("txtName"), QStringLiteral("Работа")},
                                                  {QStringLiteral("LvwPath1"), QStringList{folder}},
                                                  {QStringLiteral("LvwTemplates1"), QStringLiteral("*.txt")}});
    EXPECT_TRUE(picked);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}
