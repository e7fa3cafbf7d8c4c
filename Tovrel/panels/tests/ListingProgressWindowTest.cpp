// The status bar while the started shell lists a composite project opened by the user: the
// progress of its sub-folders and of its works, and the box of a folder that cannot be read.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/panels/Works.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class ListingProgressWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        // Three folders and a hidden one; three works.
        for (const char *f : {"Дом/Чертежи/a.txt", "Дом/Тексты/b.txt", "Дом/Старое/c.txt", "Дом/.скрытая/d.txt",
                              "Сад/план.txt"})
            TestEnv::writeFile(QStringLiteral("Проекты/") + QString::fromUtf8(f), "x");
        m_home = m_projects + QStringLiteral("\\Дом");
        WorkList works;
        for (const char *name : {"Чертежи", "Тексты", "Старое"}) {
            WorkEntry w;
            w.Name = QString::fromUtf8(name);
            w.Paths = {m_home + u'\\' + w.Name};
            w.Template = QStringLiteral("*.*");
            works.push_back(w);
        }
        Works::WorksAppend(m_home, works);
        ShellWindowFixture::writeIni(m_projects, m_projects + QStringLiteral("\\Сад"),
                                     QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n"));
        form = ShellWindowFixture::start(m_app);
        // To the projects root, where "Дом" is a row.
        openRow(QStringLiteral(".."));
        TestEnv::boxes().clear();
    }
    void TearDown() override
    {
        form.reset();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    void openRow(const QString &text)
    {
        QAbstractItemView *view = form->ListView1(1)->currentView();
        const QModelIndex at = UserInput::rowWithText(view, text);
        ASSERT_TRUE(at.isValid()) << text.toStdString();
        UserInput::doubleClickRow(view, at);
    }
    QString panelText(const char *key) const
    {
        return form->StatusBar1()->Panels().Item(QString::fromLatin1(key))->Text();
    }

    QString m_app, m_projects, m_home;
    std::unique_ptr<Form1> form;
};

TEST_F(ListingProgressWindowTest, TheFoldersAndTheWorksOfAProjectShowTheirProgress)
{
    // What the status bar says each time the bar moves.
    QStringList seen;
    QObject::connect(form->ProgressBar1(), &QProgressBar::valueChanged, form.get(), [&] {
        seen << panelText("Status") + u'|' + panelText("Size");
    });
    openRow(QStringLiteral("Дом"));
    ASSERT_TRUE(WinPath::samePath(form->state().DirPath, m_home));

    // The hidden folder counts in the range and moves nothing; the works' percentages are
    // whole parts (2 of 3 is 66).
    QStringList folders, works;
    for (const QString &s : seen) {
        if (s.startsWith(QStringLiteral("Папки|")))
            folders << s.mid(6);
        else if (s.startsWith(QStringLiteral("Рабочие каталоги|")))
            works << s.mid(17);
    }
    EXPECT_EQ(folders.mid(0, 3),
              (QStringList{QStringLiteral("25 %"), QStringLiteral("50 %"), QStringLiteral("75 %")}))
        << seen.join(u';').toStdString();
    EXPECT_EQ(works.mid(works.indexOf(QStringLiteral("33 %"))),
              (QStringList{QStringLiteral("33 %"), QStringLiteral("66 %"), QStringLiteral("100 %")}))
        << seen.join(u';').toStdString();
    EXPECT_FALSE(form->ProgressBar1()->isVisible());
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

// The files of a work of two folders: each folder's files move the bar from 0 to their own
// number, "Size" shows the whole percentage after every file, and the second folder is named
// as the alternative one.
TEST_F(ListingProgressWindowTest, EachFolderOfAWorkShowsTheProgressOfItsOwnFiles)
{
    const QString field = m_projects + QStringLiteral("\\Поле");
    for (const char *f : {"Поле/A/1.txt", "Поле/A/2.txt", "Поле/A/3.txt", "Поле/B/4.txt", "Поле/B/5.txt"})
        TestEnv::writeFile(QStringLiteral("Проекты/") + QString::fromUtf8(f), "x");
    WorkEntry w;
    w.Name = QStringLiteral("Двойная");
    w.Paths = {field + QStringLiteral("\\A"), field + QStringLiteral("\\B")};
    w.Template = QStringLiteral("*.*");
    Works::WorksAppend(field, {w});
    // Into "Сад" and back: the root is listed again with the new project.
    openRow(QStringLiteral("Сад"));
    openRow(QStringLiteral(".."));
    openRow(QStringLiteral("Поле"));
    ASSERT_TRUE(WinPath::samePath(form->state().DirPath, field));
    QStringList seen;
    // What the status bar says each time the bar moves on.
    QObject::connect(form->ProgressBar1(), &QProgressBar::valueChanged, form.get(), [&](int value) {
        if (value > 0 && panelText("Status").startsWith(QStringLiteral("Файлы")))
            seen << panelText("Status") + u'|' + panelText("Size");
    });
    openRow(QStringLiteral("Двойная"));
    ASSERT_EQ(form->ListView1(1)->ListItems().Count() >= 5, true);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Файлы |33 %"), QStringLiteral("Файлы |66 %"), QStringLiteral("Файлы |100 %"),
                                 QStringLiteral("Файлы альтернативного каталога №1|50 %"),
                                 QStringLiteral("Файлы альтернативного каталога №1|100 %")}))
        << seen.join(u';').toStdString();
    EXPECT_FALSE(form->ProgressBar1()->isVisible());
}

// The user opens the project while no file can be opened: its folders cannot be read, the box
// says so, and the panel lists no folders. The limit is lifted when that box shows (a settings
// write refused before it has its own box).
class TooManyFiles : public Boxes::ScriptedBoxes {
public:
    explicit TooManyFiles(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit low = m_saved;
        low.rlim_cur = limit;
        ::setrlimit(RLIMIT_NOFILE, &low);
    }
    ~TooManyFiles() override { restore(); }
    int msgBox(const QString &prompt, int style, const QString &title) override
    {
        if (prompt.contains(QStringLiteral("AddFolders")))
            restore();
        return ScriptedBoxes::msgBox(prompt, style, title);
    }
    void restore() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};

TEST_F(ListingProgressWindowTest, AFolderThatCannotBeReadIsReportedAndListsNoFolders)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime needs descriptors of its own for its checks while the limit is low.
    GTEST_SKIP() << "no file can be opened under the sanitizers' runtime either";
#endif
    QAbstractItemView *view = form->ListView1(1)->currentView();
    const QModelIndex at = UserInput::rowWithText(view, QStringLiteral("Дом"));
    ASSERT_TRUE(at.isValid());
    // The lowest free descriptor becomes the limit, so the next open fails.
    const int lowest = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    auto *boxes = new TooManyFiles(rlim_t(lowest));
    boxes->answerMsg(Boxes::vbOK, QStringLiteral("AddFolders"));
    auto previous = Boxes::setProvider(std::unique_ptr<Boxes::BoxProvider>(boxes));
    UserInput::doubleClickRow(view, at);
    boxes->restore();
    QStringList prompts;
    for (const Boxes::ScriptedBoxes::Shown &box : boxes->shown())
        if (box.prompt.contains(QStringLiteral("AddFolders")))
            prompts << box.prompt + u'|' + QString::number(box.style);
    Boxes::setProvider(std::move(previous));

    EXPECT_EQ(prompts, QStringList{QStringLiteral("Ошибка №67 в пп AddFolders \nToo many files|0")});
    ASSERT_TRUE(WinPath::samePath(form->state().DirPath, m_home));
    for (Forms::ListItem *it : form->ListView1(1)->ListItems())
        EXPECT_NE(it->SmallIcon(), QStringLiteral("CloseFold")) << it->Text().toStdString();
}

} // namespace
