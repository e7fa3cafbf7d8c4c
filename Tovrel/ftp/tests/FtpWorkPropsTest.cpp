#include "Tovrel/ftp/FtpWorkProps.h"
#include "Tovrel/ftp/FtpWorkWindows.h"
#include "Tovrel/ftp/frmFTPprop.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/IconExtract.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/main/ShellStartup.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString key(const QString &file, const char *section, const char *name)
{
    return Profile::GetPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(name), QStringLiteral("<none>"), 4096, file);
}

class FtpWorkPropsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinPath::reset();
        folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("prj")));
        work = folder + QStringLiteral("\\сайт.url");
        TestEnv::writeFile(QStringLiteral("prj/сайт.url"), "[InternetShortcut]\r\nIconFile=x.ico\r\n");
        FtpWork::WorkProps p;
        p.user = QStringLiteral("user");
        p.password = QStringLiteral("секрет");
        p.templ = QStringLiteral("*.txt");
        // Sort 5 in the flags: carried through the window unchanged.
        p.localPath = QStringLiteral("Локальный,C:\\a*C:\\b,*.txt/*.doc,5,1,0");
        ASSERT_TRUE(FtpWork::WriteFtpWorkProps(work, QStringLiteral("ftp://srv:2121/pub"), p));
        item = list.ListItems().Add(0, QString(), QStringLiteral("сайт"));
        item->setTag(QStringLiteral("сайт.url"));
    }

    // The window's answer: OK with the fields of `form`.
    void answerOk(FtpWorkProps::Form form)
    {
        form.okFlag = true;
        TestEnv::boxes().answerDialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(form));
    }

    QString folder, work;
    Forms::ListView list;
    Forms::ListItem *item = nullptr;
};

} // namespace

TEST(FtpWorkProps, AddressesFromTheFields)
{
    struct Row {
        const char *port, *folder, *address, *folderAfter;
    } rows[] = {
        {"21", "pub", "ftp://srv:21/pub", "/pub"},
        {"0", "/pub/x", "ftp://srv/pub/x", "/pub/x"},
        {"", "", "ftp://srv/", "/"},
    };
    for (const Row &r : rows) {
        FtpWorkProps::Form f = FtpWorkProps::Form::design();
        f.server = QStringLiteral("srv");
        f.port = QString::fromLatin1(r.port);
        f.folder = QString::fromLatin1(r.folder);
        EXPECT_EQ(FtpWorkProps::workAddress(f), QString::fromLatin1(r.address));
        EXPECT_EQ(f.folder, QString::fromLatin1(r.folderAfter));
    }
    FtpWorkProps::Form f = FtpWorkProps::Form::design();
    f.server = QStringLiteral("srv");
    f.folder.clear();
    EXPECT_EQ(FtpWorkProps::panelAddress(f), QStringLiteral("ftp://srv:21"));
    f.folder = QStringLiteral("/pub/x");
    EXPECT_EQ(FtpWorkProps::panelAddress(f), QStringLiteral("ftp://srv:21/pub/x"));
}

// OK without a change asks nothing, keeps the file's name and its other keys.
TEST_F(FtpWorkPropsTest, PropertiesReadAndWriteBack)
{
    FtpWorkProps::Form f = FtpWorkProps::readWork(work, item->Text());
    EXPECT_EQ(f.server, QStringLiteral("srv"));
    EXPECT_EQ(f.port, QStringLiteral("2121"));
    EXPECT_EQ(f.folder, QStringLiteral("/pub"));
    EXPECT_EQ(f.login, QStringLiteral("user"));
    EXPECT_EQ(f.password, QStringLiteral("секрет"));
    EXPECT_EQ(f.localName, QStringLiteral("Локальный"));
    EXPECT_EQ(f.paths, (QStringList{"C:\\a", "C:\\b"}));
    EXPECT_EQ(f.masks, (QStringList{"*.txt", "*.doc"}));
    EXPECT_TRUE(f.child);
    EXPECT_FALSE(f.inChild);
    EXPECT_EQ(f.sort, 5);
    f.comments = QStringLiteral("строка 1\r\nстрока 2");
    answerOk(f);
    QString path = work;
    ASSERT_TRUE(FtpWorkWindows::editWork(path, item));
    EXPECT_EQ(path, work);
    EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);  // the window only
    EXPECT_EQ(key(work, "InternetShortcut", "IconFile"), QStringLiteral("x.ico"));
    EXPECT_EQ(key(work, "InternetShortcut", "URL"), QStringLiteral("ftp://srv:2121/pub"));
    EXPECT_EQ(key(work, "Tovrel", "Comments"), QStringLiteral("строка 1строка 2"));
    FtpWork::WorkProps back;
    FtpWork::ReadFtpWorkProps(work, back);
    EXPECT_EQ(back.password, QStringLiteral("секрет"));
    EXPECT_EQ(back.localPath, QStringLiteral("Локальный,C:\\a*C:\\b,*.txt/*.doc,5,True,False"));
}

// A work whose local folders are all taken out has no local side: its LocalPath is empty.
TEST_F(FtpWorkPropsTest, NoLocalFolderWritesAnEmptyLocalPath)
{
    FtpWorkProps::Form f = FtpWorkProps::readWork(work, item->Text());
    f.paths.clear();
    answerOk(f);
    QString path = work;
    ASSERT_TRUE(FtpWorkWindows::editWork(path, item));
    EXPECT_EQ(key(work, "Tovrel", "LocalPath"), QString());
}

TEST_F(FtpWorkPropsTest, RenamesAskWhenTheNameIsTaken)
{
    FtpWorkProps::Form f = FtpWorkProps::readWork(work, item->Text());
    // A free name: the file follows it.
    f.name = QStringLiteral("новый");
    answerOk(f);
    QString path = work;
    ASSERT_TRUE(FtpWorkWindows::editWork(path, item));
    EXPECT_EQ(path, folder + QStringLiteral("\\новый.url"));
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(work)));
    EXPECT_EQ(item->Text(), QStringLiteral("новый"));
    EXPECT_EQ(item->Tag().toString(), QStringLiteral("новый.url"));

    // The name of another work: "Нет" shows the window again with the old name, whose OK keeps it.
    TestEnv::writeFile(QStringLiteral("prj/другой.url"), "[InternetShortcut]\r\nURL=ftp://other/\r\n");
    f = FtpWorkProps::readWork(path, item->Text());
    f.name = QStringLiteral("другой");
    answerOk(f);
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("уже существует. Дублировать имя?"));
    FtpWorkProps::Form again = f;
    again.name = QStringLiteral("новый");
    answerOk(again);
    ASSERT_TRUE(FtpWorkWindows::editWork(path, item));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const QVariantMap secondShow = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(secondShow.value(QStringLiteral("name")).toString(), QStringLiteral("новый"));
    EXPECT_EQ(path, folder + QStringLiteral("\\новый.url"));
    EXPECT_EQ(key(folder + QStringLiteral("\\другой.url"), "InternetShortcut", "URL"), QStringLiteral("ftp://other/"));

    // "Да": both stay, this one under its own file.
    answerOk(f);
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Дублировать имя?"));
    ASSERT_TRUE(FtpWorkWindows::editWork(path, item));
    EXPECT_EQ(path, folder + QStringLiteral("\\новый.url"));
    EXPECT_EQ(key(folder + QStringLiteral("\\другой.url"), "InternetShortcut", "URL"), QStringLiteral("ftp://other/"));

    // A name no file may carry keeps the file's name.
    f.name = QStringLiteral("a/b");
    answerOk(f);
    ASSERT_TRUE(FtpWorkWindows::editWork(path, item));
    EXPECT_EQ(path, folder + QStringLiteral("\\новый.url"));
    EXPECT_EQ(QDir(WinPath::toNative(folder)).entryList(QDir::Files), (QStringList{"другой.url", "новый.url"}));

    // Cancel writes nothing.
    FtpWorkProps::Form cancel = f;
    cancel.server = QStringLiteral("changed");
    cancel.cancelFlag = true;
    TestEnv::boxes().answerDialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(cancel));
    EXPECT_FALSE(FtpWorkWindows::editWork(path, item));
    EXPECT_EQ(key(path, "InternetShortcut", "URL"), QStringLiteral("ftp://srv:2121/pub"));
}

// A name no file may carry becomes the work's display name in the panel's table and in the
// folder's Newname.dat, as the work is written; a later plain name drops the record. Another
// work showing that display name asks first.
TEST_F(FtpWorkPropsTest, AnUnfitNameIsKeptAsADisplayName)
{
    Forms::ListView panel;
    for (int c = 0; c < 7; ++c)
        panel.ColumnHeaders().Add(0, {}, QString::number(c), 1000);
    Forms::ListItem *row = panel.ListItems().Add(0, QString(), QStringLiteral("сайт"));
    row->setTag(QStringLiteral("сайт.url"));
    row->setSubItems(5, QStringLiteral("0"));
    row->setSubItems(6, QStringLiteral("0"));
    NameTable names;
    ShellNames::nnAddItemTo(names, QStringLiteral("другой"), QStringLiteral("url"), QStringLiteral("общий: сайт"),
                            QStringLiteral("url"), 2, 0);
    const auto stored = [&] {
        NameTable t;
        ShellNames::nnReadTable(folder + QStringLiteral("\\Newname.dat"), t, 0);
        return t;
    };
    const NameRecord other{"другой", "url", "общий: сайт", "url", 2, 0, false};
    QString path = work;
    struct Step {
        const char *typed;
        int ask;  // 0 no question, else the answer to "Дублировать имя?"
        const char *file;
        int record;
    };
    const Step steps[] = {
        {"сайт: копия", 0, "сайт.url", 2},    // a record is added
        {"сайт/зеркало", 0, "сайт.url", 2},   // the same record takes the new name
        {"общий: сайт", Boxes::vbYes, "сайт.url", 2},  // shown by another work: asked, both kept
        {"простой", 0, "простой.url", 0},     // a plain name: the file follows, the record goes
    };
    for (const Step &st : steps) {
        SCOPED_TRACE(st.typed);
        FtpWorkProps::Form f = FtpWorkProps::readWork(path, row->Text());
        f.name = QString::fromUtf8(st.typed);
        f.server = QStringLiteral("host-") + QString::number(&st - steps);
        answerOk(f);
        if (st.ask)
            TestEnv::boxes().answerMsg(st.ask, QStringLiteral("Дублировать имя?"));
        ASSERT_TRUE(FtpWorkWindows::editWork(path, row, &names));
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_EQ(path, folder + u'\\' + QString::fromUtf8(st.file));
        EXPECT_EQ(row->Tag().toString(), QString::fromUtf8(st.file));
        EXPECT_EQ(row->Text(), f.name);
        EXPECT_EQ(row->SubItems(6), QString::number(st.record));
        EXPECT_EQ(key(path, "InternetShortcut", "URL"), QStringLiteral("ftp://") + f.server + QStringLiteral(":2121/pub"));
        NameTable expected{other};
        if (st.record)
            expected << NameRecord{"сайт", "url", f.name, "url", 2, 0, false};
        EXPECT_EQ(stored(), expected);
    }
}

// Saving a panel's site under the name of a work of the folder writes that work's keys over
// without a question: its other keys (its icon) stay. Cancel at the name writes nothing.
TEST_F(FtpWorkPropsTest, SavingASiteOverAWorkOfThatNameKeepsItsOtherKeys)
{
    PanelFtpState s;
    s.Server = QStringLiteral("host");
    s.Port = QStringLiteral("21");
    s.User = QStringLiteral("u");
    s.Password = QStringLiteral("p");
    s.CurrentDir = QStringLiteral("сайт");
    s.Template = QStringLiteral("*.htm");
    const QString other = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("local/Зеркало")));
    const QByteArray before = TestEnv::readFile(WinPath::toNative(work));
    TestEnv::boxes().answerInput(QString(), QStringLiteral("Введите имя проекта"));
    EXPECT_EQ(FtpWorkWindows::SaveFtpPanelAsWork(s, folder, FtpWorkWindows::LocalSide{other, {}, {}, true}), QString());
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(work)), before);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);

    TestEnv::boxes().answerInput(QStringLiteral("сайт"), QStringLiteral("Введите имя проекта"));
    FtpWorkProps::Form ok = FtpWorkProps::Form::design();
    ok.server = s.Server;
    ok.port = s.Port;
    ok.folder = s.CurrentDir;
    ok.login = s.User;
    ok.password = s.Password;
    ok.templ = s.Template;
    ok.localName = QStringLiteral("Зеркало");
    ok.paths = QStringList{other + u'\\'};
    answerOk(ok);
    EXPECT_EQ(FtpWorkWindows::SaveFtpPanelAsWork(s, folder, FtpWorkWindows::LocalSide{other, {}, {}, true}), work);
    const QVariantMap filled = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(filled.value(QStringLiteral("server")).toString(), QStringLiteral("host"));
    EXPECT_EQ(filled.value(QStringLiteral("paths")).toStringList(), QStringList{other + u'\\'});
    EXPECT_EQ(filled.value(QStringLiteral("localName")).toString(), QStringLiteral("Зеркало"));
    EXPECT_EQ(key(work, "InternetShortcut", "URL"), QStringLiteral("ftp://host:21/сайт"));
    EXPECT_EQ(key(work, "InternetShortcut", "IconFile"), QStringLiteral("x.ico"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u' ').toStdString();
    EXPECT_EQ(key(work, "Tovrel", "Template"), QStringLiteral("*.htm"));
    EXPECT_EQ(QDir(WinPath::toNative(folder)).entryList(QDir::Files | QDir::Hidden), QStringList{"сайт.url"});
}

// The window: the server fills an empty name, OK takes the comments' line breaks out, the close
// box sets neither flag, and the folder list adds, moves and removes.
// Enter and Esc, in a field or on a button, leave the window open with neither flag set.
TEST(frmFTPprop, EnterAndEscCloseNothing)
{
    frmFTPprop w;
    w.show();
    QApplication::setActiveWindow(&w);
    for (QWidget *at : {static_cast<QWidget *>(w.txtServer), static_cast<QWidget *>(w.cmdCopy)})
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            at->setFocus();
            QTest::keyClick(at, k);
            EXPECT_TRUE(w.isVisible()) << k;
            EXPECT_FALSE(w.OKFlag || w.CancelFlag) << k;
        }
}

TEST(frmFTPprop, EditsItsFields)
{
    frmFTPprop w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Свойства FTP - соединения"));
    EXPECT_EQ(w.txtPathRemote->text(), QStringLiteral("/"));
    EXPECT_EQ(w.txtPort->text(), QStringLiteral("21"));
    EXPECT_EQ(w.txtLogin->text(), QStringLiteral("anonymous"));
    EXPECT_EQ(w.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w.chkShowFold->isChecked());
    EXPECT_FALSE(w.chkTransp->isChecked());
    w.show();
    w.txtServer->setText(QStringLiteral("ftp.example:21"));
    emit w.txtServer->editingFinished();
    EXPECT_EQ(w.txtPrjName->text(), QStringLiteral("ftp.example 21"));
    w.txtServer->setText(QStringLiteral("other"));
    emit w.txtServer->editingFinished();
    EXPECT_EQ(w.txtPrjName->text(), QStringLiteral("ftp.example 21"));

    const QString a = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Первая")));
    const QString b = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Вторая")));
    Boxes::FileDialogAnswer pick;
    pick.cancelled = false;
    pick.fileName = a;
    TestEnv::boxes().answerFile(pick, QStringLiteral("Выберите папку"));
    pick.fileName = b;
    TestEnv::boxes().answerFile(pick, QStringLiteral("Выберите папку"));
    w.cmdAdd->click();
    w.cmdAdd->click();
    EXPECT_EQ(w.txtLocalName->text(), QStringLiteral("Первая"));
    w.cmdUp->click();
    EXPECT_EQ(w.form().paths, (QStringList{b, a}));
    w.LvwPath->setCurrentRow(1);
    w.cmdDel->click();
    EXPECT_EQ(w.form().paths, QStringList{b});
    // An edit in place loses its ","; one that leaves nothing is taken back.
    w.LvwPath->item(0)->setText(QStringLiteral(","));
    EXPECT_EQ(w.form().paths, QStringList{b});
    w.LvwPath->item(0)->setText(b + QStringLiteral(",2"));
    EXPECT_EQ(w.form().paths, QStringList{b + u'2'});
    w.LvwPath->item(0)->setText(QString());
    EXPECT_EQ(w.form().paths, QStringList{b + u'2'});
    // A click on a flag's picture toggles it; a grey flag stays grey.
    QTest::mouseClick(w.Picture3, Qt::LeftButton);
    EXPECT_FALSE(w.chkInChild->isChecked());
    EXPECT_EQ(w.Picture3->property("pictureKey").toString(), QStringLiteral("NoTemplate"));
    w.chkInChild->setTristate(true);
    w.chkInChild->setCheckState(Qt::PartiallyChecked);
    QTest::mouseClick(w.Picture3, Qt::LeftButton);
    EXPECT_EQ(w.chkInChild->checkState(), Qt::PartiallyChecked);

    w.txtComments->setPlainText(QStringLiteral("раз\nдва"));
    w.cmdOK->click();
    EXPECT_TRUE(w.OKFlag);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.form().comments, QStringLiteral("раздва"));

    // The window as the program's start-up registers it.
    Form1 shell;
    shell.setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(shell);
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmFTPprop *>(top); d && d->isVisible())
                d->close();
    });
    FtpWorkProps::Form f = FtpWorkProps::Form::design();
    f.server = QStringLiteral("s");
    const FtpWorkProps::Form back = FtpWorkProps::fromArguments(Boxes::registeredDialog(FtpWorkProps::kDialog)(FtpWorkProps::toArguments(f)));
    EXPECT_FALSE(back.okFlag);
    EXPECT_FALSE(back.cancelFlag);
    EXPECT_EQ(back.server, QStringLiteral("s"));
}

// The masks take the icon of their extension from the selected local folder, a mask with
// wildcards only none; without a local folder no mask gets one. "Сортировка:" stays out of
// sight and carries the Sort number.
TEST(frmFTPprop, MasksTakeTheIconOfTheirExtensionWhenALocalFolderIsSelected)
{
    // An extension registered with an icon of its own.
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(0xFFFF0000);
    const QString ico = TestEnv::writeFile(QStringLiteral("icons/tvl.ico"), IconExtract::writeIco({red}));
    Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral(".tvl"), QString(), QStringLiteral("tvl.File"));
    Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("tvl.File\\DefaultIcon"), QString(),
                        WinPath::fromNative(ico) + QStringLiteral(",0"));
    const QString a = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Первая")));
    const QString b = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Вторая")));
    struct Case {
        const char *what;
        QStringList paths;
        QStringList shown;  // the image key each mask shows, "" the generic one
    } const cases[] = {
        {"two folders, the first selected", {a, b}, {".tvl", "", ".tvl"}},
        {"no local folder", {}, {"", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmFTPprop w;
        FtpWorkProps::Form f = FtpWorkProps::Form::design();
        f.paths = c.paths;
        f.masks = QStringList{QStringLiteral("*.TVL"), QStringLiteral("*.*"), QStringLiteral("план.tvl")};
        f.sort = 7;
        w.setForm(f);
        QStringList shown;
        for (const Forms::ListItem *item : w.LvwTemplates->ListItems()) {
            const int at = item->DisplayedImage();
            shown << (at > 0 ? w.ImageList2->Item(at)->Key() : QString());
            EXPECT_EQ(item->SmallIcon(), QStringLiteral("Any_File"));
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(w.ImageList2->Count(), c.paths.isEmpty() ? 1 : 2);
        const FtpWorkProps::Form back = w.form();
        EXPECT_EQ(back.masks, f.masks);
        EXPECT_EQ(back.sort, 7);
        EXPECT_EQ(w.Label4->text(), QStringLiteral("Сортировка:"));
        EXPECT_FALSE(w.cmbSort->isEnabled());
        EXPECT_TRUE(w.cmbSort->isHidden());
        EXPECT_TRUE(w.Label4->isHidden());

        // "+" asks for masks and puts them after the selected one, with their icons; "X" removes
        // the selected mask.
        Forms::ListItem *first = w.LvwTemplates->ListItems().Item(1);
        first->setSelected(true);
        w.LvwTemplates->setSelectedItem(first);
        TestEnv::boxes().answerInput(QStringLiteral(" *.x , отчёт.tvl"), QStringLiteral("Введите шаблон или имя файла:"));
        w.cmdAddTemplate->click();
        const Forms::ListItem *added = w.LvwTemplates->ListItems().Item(3);
        EXPECT_EQ(added->Text(), QStringLiteral("отчёт.tvl"));
        EXPECT_EQ(added->DisplayedImage() > 0, !c.paths.isEmpty());
        w.cmdDeleteTemplate->click();
        EXPECT_EQ(w.form().masks, (QStringList{"*.TVL", "*.x", "*.*", "план.tvl"}));
    }
}
