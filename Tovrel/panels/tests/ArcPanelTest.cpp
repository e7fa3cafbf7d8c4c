// An archive made by zip opened from a listed folder of a real main window, as a user opens it:
// Enter and double-clicks on its rows, the way out by ".." and by the root row, and a member
// opened from it.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Process/Process.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/tests/FileOpFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// Drives panels 1 and 4 of the fixture's main window through the signals their list views emit.
// The helpers find rows by their shown text, so a test must look a row up again after each step:
// opening or leaving a folder lists the panel anew.
class ArcPanel : public FileOpFixture {
protected:
    // P holds arc.zip (docs/inner.txt, docs/sub/deep.txt, top.txt) and a file of the archive's
    // base name; panel n lists P.
    void makeArchive(int n)
    {
        TestEnv::writeFile(QStringLiteral("Z/docs/inner.txt"), "inner");
        TestEnv::writeFile(QStringLiteral("Z/docs/sub/deep.txt"), "deep");
        TestEnv::writeFile(QStringLiteral("Z/top.txt"), "top");
        // These two share the base name "arc" with the archive, so a selection made by base name
        // alone would show up as a wrong or additional row.
        TestEnv::writeFile(QStringLiteral("P/arc.txt"), "not the archive");
        TestEnv::writeFile(QStringLiteral("P/arc.doc"), "not the archive either");
        QProcess zip;
        // Packing "." from inside Z stores the members relative to it, as docs/inner.txt. When a
        // test calls this again for its second panel, zip updates the archive already there.
        zip.setWorkingDirectory(native(QStringLiteral("Z")));
        zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), native(QStringLiteral("P/arc.zip")),
                                          QStringLiteral(".")});
        ASSERT_TRUE(zip.waitForFinished(60000));
        ASSERT_EQ(zip.exitCode(), 0);
        place(n, QStringLiteral("P"));
        listFolder(n);
    }
    void listFolder(int n)
    {
        // Panel 1 uses the state fields without a suffix, panel 4 those ending in 4. The path is
        // read from the state too, so place has to come before this call.
        ShellState &s = m_form->state();
        (n == 1 ? s.Template : s.Template4) = QStringLiteral("*.*");
        (n == 1 ? s.WN : s.WN4) = QStringLiteral("-1");
        panels().panel[n].filter.ShowFiles = true;
        panels().Navigate(n == 1 ? s.Path1 : s.Path4, QStringLiteral("*.*"), n, 0, QString(), QStringList());
    }
    Forms::ListItem *rowOf(int n, const QString &text, const QString &type = {})
    {
        // The first match wins. The type is needed where several rows share a text, as "arc" does
        // for zip, txt and doc; without a match the result is null, which enter reports with the
        // texts on show.
        for (Forms::ListItem *item : lv(n)->ListItems())
            if (item->Text() == text && (type.isEmpty() || item->SubItems(1) == type))
                return item;
        return nullptr;
    }
    // The user picks the row alone and presses Enter.
    void enter(int n, Forms::ListItem *item)
    {
        ASSERT_NE(item, nullptr) << texts(n).join(u',').toStdString();
        // Rows left selected by an earlier step would otherwise be able to count as part of the
        // user's choice.
        for (Forms::ListItem *other : lv(n)->ListItems())
            other->setSelected(false);
        lv(n)->setSelectedItem(item);
        int key = 13;
        // The signal is emitted directly, so the test depends on neither keyboard focus nor a real
        // key event; the event loop then runs once for whatever the handler has queued.
        emit lv(n)->KeyDown(key, 0);
        QApplication::processEvents();
    }
    QStringList selectedOf(int n)
    {
        // Joins text and type in list order, so the zip row reads "arc.zip". Comparing the whole
        // list also catches additional selected rows.
        QStringList out;
        for (Forms::ListItem *item : lv(n)->ListItems())
            if (item->Selected())
                out << item->Text() + u'.' + item->SubItems(1);
        return out;
    }
};

// Walks in and out of the same archive twice for each panel: first straight back from its top by
// "..", then through docs and docs/sub and out by the root row ".".
TEST_F(ArcPanel, OpeningSelectsDotDotAndLeavingSelectsTheArchiveItself)
{
    for (int n : {1, 4}) {
        SCOPED_TRACE(n);
        makeArchive(n);
        enter(n, rowOf(n, QStringLiteral("arc"), QStringLiteral("zip")));
        ASSERT_NE(panels().GetArcFlag(n), 0);
        ASSERT_NE(lv(n)->SelectedItem(), nullptr);
        EXPECT_EQ(lv(n)->SelectedItem()->Text(), QStringLiteral(".."));
        // Out by ".." at the top: the archive's row, not the other files of its base name.
        enter(n, rowOf(n, QStringLiteral("..")));
        EXPECT_EQ(panels().GetArcFlag(n), 0);
        EXPECT_EQ(selectedOf(n), QStringList{QStringLiteral("arc.zip")});

        // The root row from a folder of the archive leaves the archive too.
        enter(n, rowOf(n, QStringLiteral("arc"), QStringLiteral("zip")));
        enter(n, rowOf(n, QStringLiteral("docs")));
        EXPECT_EQ(panels().archives().arcFO(n).aPath(), QStringLiteral("docs"));
        EXPECT_EQ(lv(n)->SelectedItem()->Text(), QStringLiteral(".."));
        enter(n, rowOf(n, QStringLiteral("sub")));
        // ".." inside goes up one level with the folder just left selected.
        enter(n, rowOf(n, QStringLiteral("..")));
        EXPECT_EQ(panels().archives().arcFO(n).aPath(), QStringLiteral("docs"));
        // The folder's type text is taken from the selected row itself, so this checks that "sub"
        // is the one selected row without fixing how folders are described.
        EXPECT_EQ(selectedOf(n), QStringList{QStringLiteral("sub.") + lv(n)->SelectedItem()->SubItems(1)});
        // The panel stands in docs here, one level below the top, yet the root row leaves the
        // archive in a single step where ".." would only go up to the top.
        enter(n, rowOf(n, QStringLiteral(".")));
        EXPECT_EQ(panels().GetArcFlag(n), 0);
        EXPECT_EQ(selectedOf(n), QStringList{QStringLiteral("arc.zip")});
    }
}

// With a display name recorded, the row no longer reads "arc", so the archive's row has to be
// found again by the name the panel shows.
TEST_F(ArcPanel, LeavingFindsTheArchiveUnderItsDisplayName)
{
    makeArchive(1);
    ShellNames::nnAppendRecord(win(QStringLiteral("P")), QStringLiteral("arc"), QStringLiteral("zip"),
                               QStringLiteral("Сводка"), QStringLiteral("zip"), 0);
    // makeArchive listed the folder before the record was written; a second listing is needed for
    // the row to appear under its new name.
    place(1, QStringLiteral("P"));
    listFolder(1);
    enter(1, rowOf(1, QStringLiteral("Сводка"), QStringLiteral("zip")));
    ASSERT_NE(panels().GetArcFlag(1), 0);
    enter(1, rowOf(1, QStringLiteral("..")));
    EXPECT_EQ(panels().GetArcFlag(1), 0);
    EXPECT_EQ(selectedOf(1), QStringList{QStringLiteral("Сводка.zip")});
}

// The real runner for the archivers; what goes to the desktop's opener is only noted.
class OpenerNoted : public Proc::Runner {
public:
    // Keeps a reference to the caller's pointer, which is still empty at this time and is filled
    // when setRunner hands back the previous runner. The pointer must outlive this object's use,
    // and no call may be forwarded before it is filled.
    explicit OpenerNoted(std::unique_ptr<Proc::Runner> &real) : m_real(real) {}
    QStringList opened;
    qint64 start(const Proc::StartRequest &r) override { return note(r) ? kNoted : m_real->start(r); }
    qint64 startDetached(const Proc::StartRequest &r) override { return note(r) ? kNoted : m_real->startDetached(r); }
    // A noted start counts as finished at once, with exit code 0 and no output, so a caller that
    // polls it does not wait.
    bool finished(qint64 h) override { return h == kNoted || m_real->finished(h); }
    int exitCode(qint64 h) override { return h == kNoted ? 0 : m_real->exitCode(h); }
    void release(qint64 h) override
    {
        // The real runner never issued the noted handle, so it must not be asked to release it.
        if (h != kNoted)
            m_real->release(h);
    }
    QString findExecutable(const QString &name) override { return m_real->findExecutable(name); }
    QByteArray output(qint64 h) override { return h == kNoted ? QByteArray() : m_real->output(h); }

private:
    static constexpr qint64 kNoted = qint64(1) << 40;  // no real process has this handle
    bool note(const Proc::StartRequest &r)
    {
        // Compares the file name alone, so xdg-open is recognised with or without a directory in
        // front.
        if (QFileInfo(r.program).fileName() != QLatin1String("xdg-open"))
            return false;
        opened << r.arguments.value(0);
        return true;
    }
    std::unique_ptr<Proc::Runner> &m_real;
};

// Runs each archiver's format through both panels: pack, open the archive, enter docs,
// double-click the member, then compare the file handed to the opener with the packed content.
TEST_F(ArcPanel, AMemberDoubleClickedIsExtractedAndOpenedForEachArchiver)
{
    struct Case {
        const char *ext;
        QStringList command;  // run in the source folder, the archive's path appended
    };
    // "@" marks where the archive's path goes, and the members follow at the end: zip -q -r
    // <P>/a.zip top.txt "docs/отчёт за год.txt".
    const Case cases[] = {
        {"zip", {QStringLiteral("zip"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("@")}},
        {"arj", {QStringLiteral("arj"), QStringLiteral("a"), QStringLiteral("-r"), QStringLiteral("@")}},
        {"cab", {QStringLiteral("gcab"), QStringLiteral("-c"), QStringLiteral("@")}},
    };
    std::unique_ptr<Proc::Runner> real;
    // The raw pointer gives access to the noted paths after ownership has passed to Proc; it is
    // valid until the real runner is put back at the end.
    auto *noted = new OpenerNoted(real);
    real = Proc::setRunner(std::unique_ptr<Proc::Runner>(noted));
    // Spaces and Cyrillic letters in the name have to survive packing, listing, extraction and the
    // opener's argument.
    const QString member = QStringLiteral("docs/отчёт за год.txt");
    TestEnv::writeFile(QStringLiteral("S/") + member, "year");
    TestEnv::writeFile(QStringLiteral("S/top.txt"), "top");
    for (const Case &c : cases) {
        for (int n : {1, 4}) {
            const QString ext = QString::fromLatin1(c.ext);
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.ext)).arg(n).toStdString());
            const QString archive = native(QStringLiteral("P/a.") + ext);
            TestEnv::makeDir(QStringLiteral("P"));
            // The first element is the program, so only the rest become arguments.
            QStringList args = c.command.mid(1);
            args.replaceInStrings(QStringLiteral("@"), archive);
            args << QStringLiteral("top.txt") << member;
            QProcess pack;
            pack.setWorkingDirectory(native(QStringLiteral("S")));
            pack.start(c.command.first(), args);
            ASSERT_TRUE(pack.waitForFinished(60000));
            ASSERT_EQ(pack.exitCode(), 0) << pack.readAll().toStdString();
            place(n, QStringLiteral("P"));
            listFolder(n);
            enter(n, rowOf(n, QStringLiteral("a"), ext));
            ASSERT_NE(panels().GetArcFlag(n), 0) << texts(n).join(u',').toStdString();
            enter(n, rowOf(n, QStringLiteral("docs")));
            Forms::ListItem *row = rowOf(n, QStringLiteral("отчёт за год"));
            ASSERT_NE(row, nullptr) << texts(n).join(u',').toStdString();
            for (Forms::ListItem *other : lv(n)->ListItems())
                other->setSelected(false);
            lv(n)->setSelectedItem(row);
            // Emptied before each double-click, so the count of one below belongs to this member
            // alone.
            noted->opened.clear();
            emit lv(n)->DblClick();
            QApplication::processEvents();
            // Must be an ASSERT, because the checks after it call first(), which needs a non-empty
            // list.
            ASSERT_EQ(noted->opened.size(), 1);
            // Only the end of the path is compared: the folder it is extracted to is left open,
            // but the member's own folder docs must be kept beneath it.
            EXPECT_TRUE(noted->opened.first().endsWith(QStringLiteral("/docs/отчёт за год.txt")))
                << noted->opened.first().toStdString();
            EXPECT_EQ(TestEnv::readFile(noted->opened.first()), QByteArray("year"));
            // Out of the archive again; the next one opens in a clean panel.
            enter(n, rowOf(n, QStringLiteral("..")));
            enter(n, rowOf(n, QStringLiteral("..")));
            ASSERT_EQ(panels().GetArcFlag(n), 0);
            // The next pass then packs a new archive instead of updating this one, and finds no
            // other row named "a" from an earlier format.
            QFile::remove(archive);
        }
    }
    // Puts the real runner back for whatever runs after this test; noted must not be used from
    // here on.
    Proc::setRunner(std::move(real));
}

} // namespace
