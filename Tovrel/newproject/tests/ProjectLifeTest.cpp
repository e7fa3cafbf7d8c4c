// A project's life in the running main window: a link made through the chooser, a Work added
// through it and opened from "Правая", then the project sent to the archive of finished
// projects and restored, with its files, its work.lst and its links in both databases checked
// after each step.

#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/dialogs/frmBrowse.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/newproject/NewProjectHost.h"
#include "Tovrel/panels/PanelState.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/Works.h"
#include "tests/support/TestEnv.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString native(const QString &w)
{
    return WinPath::toNative(w);
}

class ProjectLife : public testing::Test {
protected:
    void SetUp() override
    {
        app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(app);
        cQuenta &q = cQuenta::instance();
        q.setAppPath(app);
        projects = q.GetProjectsRoot();
        archive = q.GetArchiveProjectsRoot();
        home = projects + QStringLiteral("\\Дом");
        QDir().mkpath(native(home + QStringLiteral("\\Тексты")));
        QDir().mkpath(native(archive));
        QFile(native(home + QStringLiteral("\\Тексты\\смета.txt"))).open(QIODevice::WriteOnly);
        Perivo mail;
        mail.setAppPath(app);
        mailFile = mail.GetDatabaseName();
        QDir().mkpath(QFileInfo(native(mailFile)).absolutePath());
        mail.CorrectDB(mailFile);
        cAddressbook &book = cAddressbook::instance();
        book.setAppPath(app);
        bookFile = book.GetDatabasename();
        book.CorrectDB(bookFile);
        for (const auto &[file, insert] :
             {std::pair{mailFile, "INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 1, \"Проекты\\Дом\", False)"},
              std::pair{bookFile, "INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (1, 0, \"Проекты\\Дом\", False)"}}) {
            Dao::Database db = Dao::DBEngine::OpenDatabase(file);
            db.Execute(QString::fromUtf8(insert));
            db.Close();
        }
        ShellWindowFixture::writeIni(projects, home);
        form = ShellWindowFixture::start(app);
    }
    void TearDown() override
    {
        form.reset();
        QuentaSettings::setAppPath(QString());
    }
    // "key:archive flag" of both databases, which must agree.
    QStringList links() const
    {
        QStringList both[2];
        int k = 0;
        for (const auto &[file, id] : {std::pair{mailFile, "Obj ID"}, std::pair{bookFile, "Owner ID"}}) {
            Dao::Database db = Dao::DBEngine::OpenDatabase(file);
            Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Project, InsArcPrj FROM Projects"), Dao::dbOpenSnapshot);
            while (!rs.EOF_()) {
                both[k] << rs.value(QStringLiteral("Project")).toString() + u':' +
                               (rs.value(QStringLiteral("InsArcPrj")).toBool() ? u'A' : u'P');
                rs.MoveNext();
            }
            rs.Close();
            db.Close();
            Q_UNUSED(id);
            both[k++].sort();
        }
        EXPECT_EQ(both[0], both[1]);
        return both[0];
    }
    // The view window on folder with the project's row selected.
    void selectProjectIn(const QString &folder, const QString &root)
    {
        form->setDir1Root(root);
        form->setDir1Path(folder);
        ShellState &s = form->state();
        ASSERT_EQ(s.DirPath, folder);
        ASSERT_EQ(s.prj, projects);
        ASSERT_EQ(s.ArcPrj, archive);
        s.Par_dir.clear();
        Forms::ListView *lv = form->ListView1(1);
        lv->ListItems().Clear();
        while (lv->ColumnHeaders().Count() < Panels::ColumnCount)
            lv->ColumnHeaders().Add(0, {}, QStringLiteral("c"), 100);
        lv->ListItems().Add(0, {}, QStringLiteral("Дом"), QStringLiteral("CloseFold"), QStringLiteral("CloseFold"))->setSelected(true);
        form->Ind_listview = 1;
    }
    QString app, projects, archive, home, mailFile, bookFile;
    std::unique_ptr<Form1> form;
};

} // namespace

TEST_F(ProjectLife, ALinkAndAWorkMadeThroughTheChooserTravelToTheArchiveAndBack)
{
    ASSERT_EQ(form->state().DirPath, home);
    // A link through the chooser.
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(NewProject::Url)}})
        .answerDialog(QStringLiteral("frmNewURLPrj"), {{"CancelDlg", false}, {"name", "Сайт"}, {"address", "https://example.org/"}});
    form->mnuProjNewSample_Click();
    ASSERT_TRUE(QFileInfo::exists(native(home + QStringLiteral("\\Сайт.url"))));

    // A Work of the project's "Тексты" through the chooser, opened from "Правая".
    const QString texts = home + QStringLiteral("\\Тексты");
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(NewProject::Work)}})
        .answerDialog(QStringLiteral("frmBrowse"), {{"OKFlag", true}, {"Path", texts}})
        .answerDialog(QStringLiteral("frmWorkProp"), {{"oFlag", true}, {"txtName", "Тексты"}, {"LvwPath1", QStringList{texts}},
                                                      {"LvwTemplates1", "*.*"}, {"chkChild", true}, {"chkInChild", true}});
    form->mnuProjNewSample_Click();
    emit form->Menus(QStringLiteral("mnuWorks"))->subMenu()->aboutToShow();
    const QList<QAction *> items = form->Menus(QStringLiteral("mnuWork0"))->subMenu()->actions();
    ASSERT_EQ(items.size(), 1);
    items[0]->trigger();
    QStringList right;
    for (Forms::ListItem *item : form->ListView1(4)->ListItems())
        right << item->Text();
    EXPECT_TRUE(right.contains(QStringLiteral("смета"))) << right.join(u',').toStdString();
    const QStringList before = links();
    EXPECT_EQ(before, QStringList{"Проекты\\Дом:P"});

    // To the archive: the files, the Work's folder and both links follow.
    ASSERT_NO_FATAL_FAILURE(selectProjectIn(projects, projects));
    form->panels().MenuCommands.value(QStringLiteral("mnuProjSendRepostry"))();
    const QString sent = archive + QStringLiteral("\\Дом");
    EXPECT_TRUE(QFileInfo::exists(native(sent + QStringLiteral("\\Сайт.url"))));
    EXPECT_FALSE(QFileInfo::exists(native(home)));
    WorkList works;
    ASSERT_TRUE(Works::Works_read(sent, works));
    ASSERT_EQ(works.size(), 1);
    EXPECT_EQ(works[0].Path(), sent + QStringLiteral("\\Тексты"));
    EXPECT_EQ(links(), QStringList{"Архив законченных проектов\\Дом:A"});

    // And back from the archive's view.
    ASSERT_NO_FATAL_FAILURE(selectProjectIn(archive, archive));
    form->panels().PopMenu2Commands.value(QStringLiteral("mnuPopArc"))();
    EXPECT_TRUE(QFileInfo::exists(native(home + QStringLiteral("\\Сайт.url"))));
    EXPECT_FALSE(QFileInfo::exists(native(sent)));
    ASSERT_TRUE(Works::Works_read(home, works));
    ASSERT_EQ(works.size(), 1);
    EXPECT_EQ(works[0].Path(), texts);
    EXPECT_EQ(links(), before);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}
