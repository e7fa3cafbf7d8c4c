// The program under a virtual X server, as a user sends a finished project to the archive and
// brings it back from the context menu: a project with two Works, plans in its sub-folders and
// display names, linked in the mail database and the address book; then three projects sent to
// an archive on another file system, with Escape pressed while the large one is on its way.

#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/Relatives.h"
#include "Tovrel/finished/TreeCopy.h"
#include "Tovrel/finished/tests/FinishedFixture.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "Tovrel/panels/Works.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::clickAt;
using ShellProgramFixture::keys;
using ShellProgramFixture::listsAll;
using ShellProgramFixture::rowsOf;

QString native(const QString &win)
{
    return WinPath::toNative(win);
}

void write(const QString &win, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(native(win)).absolutePath());
    QFile f(native(win));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The lists whose contents name places; their presence is part of the tree, their contents are
// checked by what they say.
bool isList(const QString &name)
{
    const QString lower = name.toLower();
    return lower == QLatin1String("work.lst") || lower == QLatin1String("newname.dat") || lower == QLatin1String("relatives.dat") ||
           (lower.startsWith(QLatin1String("subprj")) && lower.endsWith(QLatin1String(".dat")));
}

// Every folder and file of both trees ("P/" the projects tree, "A/" the archive), a file with a
// digest of its bytes; the databases and their side files are left out.
QStringList trees(const QString &projects, const QString &archive)
{
    QStringList out;
    for (const auto &[mark, root] : {std::pair{QStringLiteral("P/"), projects}, std::pair{QStringLiteral("A/"), archive}}) {
        const QDir top(native(root));
        QDirIterator it(top.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QString rel = top.relativeFilePath(it.filePath());
            if (it.fileName().contains(QLatin1String(".mdb"), Qt::CaseInsensitive) || it.fileName() == QLatin1String(".filler"))
                continue;
            if (it.fileInfo().isDir()) {
                out << mark + rel + u'/';
                continue;
            }
            QString entry = mark + rel;
            if (!isList(it.fileName())) {
                QFile f(it.filePath());
                f.open(QIODevice::ReadOnly);
                entry += u':' + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex());
            }
            out << entry;
        }
    }
    out.sort();
    return out;
}

// The tree with the entries of one project moved from one mark to the other.
QStringList movedTree(QStringList tree, const QString &project, const QString &from, const QString &to)
{
    for (QString &e : tree)
        if (e.startsWith(from + project + u'/'))
            e = to + e.mid(from.size());
    tree.sort();
    return tree;
}

// What a tree lacks and what it has beyond the wanted one.
std::string difference(const QStringList &now, const QStringList &wanted)
{
    QStringList out;
    for (const QString &w : wanted)
        if (!now.contains(w))
            out << QStringLiteral("missing ") + w;
    for (const QString &n : now)
        if (!wanted.contains(n))
            out << QStringLiteral("extra ") + n;
    return out.mid(0, 40).join(u'\n').toStdString();
}

// What a project's lists say, with the project's place written as "@": the Works of its
// work.lst, the targets of its plans, its display names and the root's one for it.
QStringList listsOf(const QString &root, const QString &project)
{
    const QString at = root + u'\\' + project;
    const auto placeless = [&](QString text) { return text.replace(at, QStringLiteral("@")); };
    QStringList out;
    WorkList works;
    Works::Works_read(at, works);
    for (const WorkEntry &w : works)
        out << QStringLiteral("work ") + w.Name + u' ' + placeless(w.Paths.join(u'|')) + u' ' + w.Template + u' ' +
                   placeless(w.AddPaths.join(u'|'));
    for (const QString &plan : {QStringLiteral("Docs\\subprj.dat"), QStringLiteral("Drawings\\subprj1.dat")})
        out << QStringLiteral("plan ") + plan + u' ' + placeless(planTargets(at + u'\\' + plan).join(u'|'));
    for (const auto &[folder, name, ext] : {std::tuple{root, project, QString()}, std::tuple{at, QStringLiteral("Docs"), QString()},
                                            std::tuple{at + QStringLiteral("\\Docs\\Estimates"), QStringLiteral("smeta"),
                                                       QStringLiteral("txt")}}) {
        QString shown, shownExt;
        qint32 icon = 0;
        out << QStringLiteral("name ") + name + u' ' +
                   (ShellNames::nnLookupInFolder(folder, name, ext, shown, shownExt, icon) ? shown : QStringLiteral("-"));
    }
    return out;
}

// Where the relative links of each folder lead: "folder -> target", "-" for a link that leads
// nowhere.
std::string relativesOf(const QString &projects, const QString &archive, const QStringList &folders)
{
    QStringList out;
    for (const QString &folder : folders)
        for (const QString &target : relativeTargets(folder, {projects, archive}))
            out << folder + QStringLiteral(" -> ") + target;
    return out.join(QStringLiteral(" | ")).toStdString();
}

TEST(ArchiveProgram, AProjectGoesToTheArchiveAndBackWithAllItsListsAndLinksAndAMoveStoppedMidwayLeavesEachWhole)
{
    const QString bin = ShellProgramFixture::programWithXdotool();
    if (bin.isEmpty())
        GTEST_SKIP() << "no program, xvfb-run or xdotool";
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Projects")));
    const QString archive = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Архив законченных проектов")));
    // The archive on a file system of its own: projects are copied there, not renamed.
    SmallDisk disk(native(archive), 256 * 1024);
    const QString stroyka = root + QStringLiteral("\\Stroyka");

    // The project: two Works, plans in two sub-folders, display names for itself, a folder and a
    // file; the root's own plan names a folder inside it.
    for (const auto &[file, bytes] : {std::pair{"Drawings\\plan.dwg", "plan"}, std::pair{"Drawings\\Old\\v1.dwg", "v1"},
                                      std::pair{"Docs\\Estimates\\smeta.txt", "smeta"}, std::pair{"Docs\\letter.txt", "letter"},
                                      std::pair{"readme.txt", "readme"}})
        ASSERT_NO_FATAL_FAILURE(write(stroyka + u'\\' + QString::fromUtf8(file), bytes));
    WorkEntry drawings;
    drawings.Name = QStringLiteral("Чертежи");
    drawings.Paths = {stroyka + QStringLiteral("\\Drawings")};
    drawings.Template = QStringLiteral("*.dwg");
    drawings.AddPaths = {stroyka + QStringLiteral("\\Drawings\\Old")};
    WorkEntry estimates;
    estimates.Name = QStringLiteral("Сметы");
    estimates.Paths = {stroyka + QStringLiteral("\\Docs\\Estimates"), stroyka + QStringLiteral("\\Docs")};
    estimates.Template = QStringLiteral("*.txt");
    Works::WorksAppend(stroyka, {drawings, estimates});
    writePlan(stroyka + QStringLiteral("\\Docs\\subprj.dat"),
              {stroyka + QStringLiteral("\\Docs\\Estimates\\smeta.txt"), stroyka + QStringLiteral("\\Drawings\\plan.dwg"),
               QStringLiteral("https://example.org/")});
    writePlan(stroyka + QStringLiteral("\\Drawings\\subprj1.dat"), {stroyka + QStringLiteral("\\Drawings\\Old\\v1.dwg")});
    writePlan(root + QStringLiteral("\\subprj.dat"), {stroyka + QStringLiteral("\\Docs")});
    ShellNames::nnAppendRecord(root, QStringLiteral("Stroyka"), QString(), QStringLiteral("Стройка: дом"), QString(), 1);
    ShellNames::nnAppendRecord(stroyka, QStringLiteral("Docs"), QString(), QStringLiteral("Документы: все"), QString(), 1);
    ShellNames::nnAppendRecord(stroyka + QStringLiteral("\\Docs\\Estimates"), QStringLiteral("smeta"), QStringLiteral("txt"),
                               QStringLiteral("Смета: итог"), QStringLiteral("txt"), 0);
    ASSERT_NO_FATAL_FAILURE(write(root + QStringLiteral("\\Other\\keep.txt"), "keep"));
    ShellNames::nnAppendRecord(root, QStringLiteral("Other"), QString(), QStringLiteral("Другое: проект"), QString(), 1);
    // The two projects are relatives of each other.
    for (const auto &[folder, name, path] :
         {std::tuple{stroyka, "Другое", "Other"}, std::tuple{root + QStringLiteral("\\Other"), "Стройка", "Stroyka"}}) {
        Relatives links;
        links.Read(folder);
        links.AddItem({QString::fromUtf8(name), QString::fromUtf8(path)});
        links.Save();
    }
    // Three projects for the move stopped midway, the second large: the first arrives while the
    // second is on its way.
    const QStringList bigs{QStringLiteral("Big1"), QStringLiteral("Big2"), QStringLiteral("Big3")};
    for (const QString &big : disk.available() ? bigs : QStringList()) {
        for (int i = 0; i < (big == bigs[1] ? 60000 : 4); ++i)
            ASSERT_NO_FATAL_FAILURE(write(root + u'\\' + big + QStringLiteral("\\d%1\\f%2.bin").arg(i / 300).arg(i),
                                          QByteArray(1 + i % 7, char('a' + i % 26))));
    }
    ShellProgramFixture::writeSettings(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nArcProjects=") +
                                        archive + QStringLiteral("\r\nCurrentProject=") + root +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"));
    Perivo mail;
    const QString mailFile = mail.GetDatabaseName();
    mail.CorrectDB(mailFile);
    cAddressbook book;
    const QString bookFile = book.GetDatabasename();
    book.CorrectDB(bookFile);
    linkProject(mailFile, bookFile, 1, QStringLiteral("Projects\\Stroyka"), false);
    linkProject(mailFile, bookFile, 2, QStringLiteral("Projects\\Stroyka\\Docs"), false);
    linkProject(mailFile, bookFile, 3, QStringLiteral("Projects\\Other"), false);
    for (int i = 0; i < bigs.size(); ++i)
        linkProject(mailFile, bookFile, 4 + i, QStringLiteral("Projects\\") + bigs[i], false);
    const QStringList linksBefore = projectLinks(mailFile, bookFile);
    const QStringList listsBefore = listsOf(root, QStringLiteral("Stroyka"));
    ASSERT_TRUE(listsBefore.contains(QStringLiteral("name Stroyka Стройка: дом"))) << listsBefore.join(u'\n').toStdString();

    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, bin));
    const QString shown = QStringLiteral("Стройка: дом"), other = QStringLiteral("Другое: проект");
    ASSERT_TRUE(listsAll(1, {shown, other})) << rowsOf(1).join(u'|').toStdString();
    const QString journal = TestEnv::home() + QStringLiteral("/.config/Tovrel/finished.journal");
    const QStringList treeBefore = trees(root, archive);

    // Sent: the row clicked, "Отправить в Архив" in its context menu.
    QThread::msleep(800);  // the listing settles before the row is clicked
    ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 ") + shown));
    ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 ") + shown, 1, {}, 3));
    ASSERT_TRUE(clickAt(run, QStringLiteral("popupitem Отправить в Архив")));
    // The project's display name goes with it into the archive root's table.
    QStringList treeSent = movedTree(treeBefore, QStringLiteral("Stroyka"), QStringLiteral("P/"), QStringLiteral("A/"));
    treeSent << QStringLiteral("A/Newname.dat");
    treeSent.sort();
    ASSERT_TRUE(waitFor([&] { return trees(root, archive) == treeSent && !QFileInfo::exists(journal); }, 30000))
        << difference(trees(root, archive), treeSent);
    ASSERT_TRUE(listsAll(1, {other}, {shown})) << rowsOf(1).join(u'|').toStdString();
    EXPECT_EQ(listsOf(archive, QStringLiteral("Stroyka")), listsBefore);
    QString name, ext;
    qint32 icon = 0;
    EXPECT_FALSE(ShellNames::nnLookupInFolder(root, QStringLiteral("Stroyka"), QString(), name, ext, icon)) << name.toStdString();
    EXPECT_TRUE(ShellNames::nnLookupInFolder(root, QStringLiteral("Other"), QString(), name, ext, icon));
    EXPECT_EQ(planTargets(root + QStringLiteral("\\subprj.dat")), QStringList{archive + QStringLiteral("\\Stroyka\\Docs")});
    const QString otherFolder = root + QStringLiteral("\\Other"), sentStroyka = archive + QStringLiteral("\\Stroyka");
    EXPECT_EQ(relativesOf(root, archive, {sentStroyka, otherFolder}),
              (sentStroyka + QStringLiteral(" -> ") + otherFolder + QStringLiteral(" | ") + otherFolder + QStringLiteral(" -> ") + sentStroyka)
                  .toStdString());
    QStringList linksSent = linksBefore;
    linksSent.replaceInStrings(QStringLiteral(":Projects\\Stroyka:P"), QStringLiteral(":Архив законченных проектов\\Stroyka:A"));
    linksSent.replaceInStrings(QStringLiteral(":Projects\\Stroyka\\Docs:P"),
                               QStringLiteral(":Архив законченных проектов\\Stroyka\\Docs:A"));
    EXPECT_EQ(projectLinks(mailFile, bookFile), linksSent);

    // The archive's root opened from the side button's folder menu; the context menu there
    // reads "Восстановить из Архива" and brings the project back.
    ASSERT_TRUE(clickAt(run, QStringLiteral("button Command3")));
    ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("900"), QStringLiteral("5")}));
    const QString archiveRow = QStringLiteral("*Архив законченных проектов");
    ASSERT_TRUE(waitFor([&] {
        QString menus;
        ShellInstance::ask(QStringLiteral("menus"), menus, 2000);
        return menus.split(u'\t').contains(archiveRow) || !keys(run, {QStringLiteral("Down")});
    }, 15000));
    ASSERT_TRUE(keys(run, {QStringLiteral("Return")}));
    ASSERT_TRUE(listsAll(1, {shown}, {other})) << rowsOf(1).join(u'|').toStdString();
    QThread::msleep(800);
    ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 ") + shown));
    ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 ") + shown, 1, {}, 3));
    ASSERT_TRUE(clickAt(run, QStringLiteral("popupitem Восстановить из Архива")));
    ASSERT_TRUE(waitFor([&] { return trees(root, archive) == treeBefore && !QFileInfo::exists(journal); }, 30000))
        << difference(trees(root, archive), treeBefore);
    EXPECT_EQ(listsOf(root, QStringLiteral("Stroyka")), listsBefore);
    EXPECT_FALSE(ShellNames::nnLookupInFolder(archive, QStringLiteral("Stroyka"), QString(), name, ext, icon)) << name.toStdString();
    EXPECT_EQ(planTargets(root + QStringLiteral("\\subprj.dat")), QStringList{stroyka + QStringLiteral("\\Docs")});
    EXPECT_EQ(relativesOf(root, archive, {stroyka, otherFolder}),
              (stroyka + QStringLiteral(" -> ") + otherFolder + QStringLiteral(" | ") + otherFolder + QStringLiteral(" -> ") + stroyka)
                  .toStdString());
    EXPECT_EQ(projectLinks(mailFile, bookFile), linksBefore);

    if (disk.available()) {
        // Back in the projects tree ("Проекты" > "В корневой проект"), the three projects
        // selected and sent from the menu bar; Escape once the copy of the large one has begun.
        ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuProj")));
        ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem Projects")));
        ASSERT_TRUE(listsAll(1, bigs)) << rowsOf(1).join(u'|').toStdString();
        QThread::msleep(800);
        ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 Big1")));
        ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 Big2"), 1, QStringLiteral("ctrl")));
        ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 Big3"), 1, QStringLiteral("ctrl")));
        const QStringList treeBig = trees(root, archive);
        ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuProj")));
        // The item clicked without waiting after it: the copy is on its way at once.
        QString point;
        ASSERT_TRUE(waitFor([&] { return ShellInstance::ask(QStringLiteral("menuitem mnuProjSendRepostry"), point, 2000) && point.contains(u' '); },
                            15000));
        ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), point.section(u' ', 0, 0),
                                                              point.section(u' ', 1, 1), QStringLiteral("click"), QStringLiteral("1")}));
        const QString bigPart = TreeCopy::partOf(native(archive + QStringLiteral("\\Big2")));
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(bigPart); }, 30000));
        ASSERT_TRUE(keys(run, {QStringLiteral("Escape")}));
        // What stayed is told in a box, which the user closes.
        QString modal;
        ASSERT_TRUE(waitFor([&] { return ShellInstance::ask(QStringLiteral("modal"), modal, 2000) && !modal.isEmpty(); }, 30000));
        EXPECT_EQ(modal.section(u'\t', 1, 1), QStringLiteral("Архив законченных проектов")) << modal.toStdString();
        ASSERT_TRUE(keys(run, {QStringLiteral("Return")}));
        ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(journal); }, 30000));
        // Each project whole in one of its places, its links there: the first sent, the second
        // taken back, the third not begun.
        const QStringList expected = movedTree(treeBig, bigs[0], QStringLiteral("P/"), QStringLiteral("A/"));
        QStringList linksNow = linksBefore;
        linksNow.replaceInStrings(QStringLiteral(":Projects\\Big1:P"), QStringLiteral(":Архив законченных проектов\\Big1:A"));
        EXPECT_TRUE(QFileInfo::exists(native(archive + QStringLiteral("\\Big1"))));
        EXPECT_TRUE(QFileInfo::exists(native(root + QStringLiteral("\\Big2"))));
        EXPECT_TRUE(QFileInfo::exists(native(root + QStringLiteral("\\Big3"))));
        EXPECT_FALSE(QFileInfo::exists(bigPart));
        EXPECT_TRUE(trees(root, archive) == expected) << difference(trees(root, archive), expected);
        EXPECT_EQ(projectLinks(mailFile, bookFile), linksNow);
    }

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

} // namespace
