// A letter being written, opened from the view window of the started shell by a double click:
// the composer gets the HTML its parts hold, and the row then shows the letter's subject.


#include "Perivo/Perivo.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/panels/PanelMail.h"
#include "tests/support/BusyWatch.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace {

// Runs the started main window over a mail database on disk and checks which window a double click
// on a mail row asks for, and with what arguments. The fixture lays out an app folder and a
// project folder and has Perivo name and prepare the database. The tests put their letters in
// before the shell starts, then find rows by their text. Windows are scripted: an answer is queued
// under the window's name before the double click, and the record of boxes is read after it.
AttachFile part(const char *type, const char *sub, const QByteArray &data, const QString &name = {})
{
    AttachFile a;
    a.fname = name;
    a.ftype = QString::fromLatin1(type);
    a.fsubtype = QString::fromLatin1(sub);
    a.fData = data;
    a.ContentDisposition = name.isEmpty() ? QStringLiteral("inline") : QStringLiteral("attachment");
    return a;
}

class OpenLetterWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The registry and the app path outlive a single test, so both are put back in TearDown as
        // well.
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        // The path of this file brings in the folder Дом, which m_home names on the next line.
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "x");
        m_home = m_projects + QStringLiteral("\\Дом");
        ShellWindowFixture::writeIni(m_projects, m_home, QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n"));
        Perivo p;
        p.setAppPath(m_app);
        // The name is asked only after the app path is set, and is kept because the tests also
        // open this database directly with SQL.
        m_db = p.GetDatabaseName();
        p.CorrectDB(m_db);
        // Built from the same two folders the ini was given, so that the stored letters belong to
        // the project the shell opens.
        m_key = PanelMail::ProjectKey(m_home, m_projects, QString());
    }
    void TearDown() override
    {
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // Must run before the shell starts if the letter is to be in its first listing. Without parts
    // the letter is "text" and its body is the message alone; with parts it is "multipart" and the
    // HTML travels in attFiles beside the plain message. The returned key is what setSubject needs
    // to find the row again.
    qint32 store(const QString &subject, const QString &folder, const QList<AttachFile> &parts, const QString &text)
    {
        Perivo p;
        p.setAppPath(m_app);
        mailHeader h;
        h.subject = subject;
        h.to = QStringLiteral("petr@example.org");
        h.from = QStringLiteral("me@example.org");
        h.Message = text;
        h.Content_Type = parts.isEmpty() ? QStringLiteral("text") : QStringLiteral("multipart");
        h.attFiles = parts;
        return p.StoreLetter(h, folder, 0, m_key);
    }
    // Changes the database behind the window's back: the new subject can reach the list only if
    // the shell reads the letter again.
    void setSubject(qint32 key, const QString &subject)
    {
        Dao::Database db = Dao::DBEngine::OpenDatabase(m_db);
        db.Execute(QStringLiteral("UPDATE Letters SET Subject = \"%1\" WHERE [key] = %2").arg(subject).arg(key));
        db.Close();
    }

    QString m_app, m_projects, m_home, m_db, m_key;
};

TEST_F(OpenLetterWindow, AnHtmlLetterOpensAsHtmlAndTheRowFollowsItsSubject)
{
    const QString page = QStringLiteral("<html><body>ПРИВЕТ из черновика</body></html>");
    const struct {
        const char *subject;
        const char *folder;
        bool html;
    } cases[] = {
        {"Черновик HTML", "Rough copies", true},
        {"Исходящее простое", "Outbox", false},
    };
    // Both passes share one database, so the second listing may also hold the first letter; the
    // differing subjects keep the lookup by text unambiguous.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subject);
        const QString subject = QString::fromUtf8(c.subject);
        // The plain message says only ПРИВЕТ while the HTML part says "ПРИВЕТ из черновика", so
        // the body check below can tell which of the two reached the composer.
        const qint32 key = c.html ? store(subject, QString::fromLatin1(c.folder),
                                          {part("text", "html", CodePage::toAnsi(page)), part("image", "gif", "GIF89a", QStringLiteral("a.gif"))},
                                          QStringLiteral("ПРИВЕТ"))
                                  : store(subject, QString::fromLatin1(c.folder), {}, QStringLiteral("простой текст"));
        auto form = ShellWindowFixture::start(m_app);
        QAbstractItemView *view = form->ListView1(1)->currentView();
        // Found before the subject is changed, because the lookup goes by the old text.
        const QModelIndex at = UserInput::rowWithText(view, subject);
        ASSERT_TRUE(at.isValid());
        // The composer saves the letter under another subject.
        setSubject(key, subject + QStringLiteral(" (исправлено)"));
        // Drops whatever start-up recorded, so that the count of one below covers the double click
        // alone.
        TestEnv::boxes().clear();
        TestEnv::boxes().answerDialog(QStringLiteral("EditLetter2"), {});
        UserInput::doubleClickRow(view, at);

        // Must stop the test on failure, since front() on an empty record is undefined.
        ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
        const QVariantMap args = TestEnv::boxes().shown().front().arguments;
        EXPECT_EQ(args.value(QStringLiteral("dType")).toInt(), c.html ? 1 : 0);
        EXPECT_EQ(args.value(QStringLiteral("BodyIsHtml")).toBool(), c.html);
        EXPECT_TRUE(args.value(QStringLiteral("Body")).toString().contains(c.html ? QStringLiteral("ПРИВЕТ из черновика")
                                                                                 : QStringLiteral("простой текст")))
            << args.value(QStringLiteral("Body")).toString().toStdString();
        EXPECT_TRUE(UserInput::rowWithText(view, subject + QStringLiteral(" (исправлено)")).isValid());
    }
}

// A pack, a received letter and a letter being written open their windows under the main
// window's hourglass, which goes when they have opened.
TEST_F(OpenLetterWindow, TheMailWindowsOpenUnderTheHourglass)
{
    store(QStringLiteral("Входящее"), QStringLiteral("Inbox"), {}, QStringLiteral("текст"));
    store(QStringLiteral("Черновик"), QStringLiteral("Rough copies"), {}, QStringLiteral("текст"));
    Dao::Database db = Dao::DBEngine::OpenDatabase(m_db);
    // The link row below refers to this pack as number 1, which holds as long as it is the first
    // pack in the table.
    db.Execute(QStringLiteral("INSERT INTO Packs (Name, Deleted) VALUES (\"Сметы\", False)"));
    db.Execute(QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 1, \"%1\", False)").arg(m_key));
    db.Close();
    auto form = ShellWindowFixture::start(m_app);
    QAbstractItemView *view = form->ListView1(1)->currentView();
    const struct {
        const char *row, *window;
    } cases[] = {{"Сметы", "frmPack"}, {"Входящее", "ShowLetter2"}, {"Черновик", "EditLetter2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const QModelIndex at = UserInput::rowWithText(view, QString::fromUtf8(c.row));
        ASSERT_TRUE(at.isValid());
        TestEnv::boxes().answerDialog(QString::fromLatin1(c.window), {});
        // Made anew for each row and before the double click, so what it has seen belongs to this
        // window only.
        const BusyWatch watch(form.get());
        UserInput::doubleClickRow(view, at);
        // Zero pending answers shows that the window asked for was the one named in the case.
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_TRUE(watch.busyAt(QString::fromLatin1(c.window))) << watch.seen.join(u',').toStdString();
        EXPECT_FALSE(watch.busy());
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

} // namespace

