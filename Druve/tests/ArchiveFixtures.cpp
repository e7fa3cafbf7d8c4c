/*
 * Starts external archivers and writes the files that tests feed to ArcFileTable, then turns a
 * table's entries and signals into plain lists a test can compare. A typical test calls tree,
 * passes the returned folder to run, and hands the archive to the table in the path form that win
 * gives. A program that fails or a file that cannot be opened for writing is recorded as a failure
 * of the running test, which goes on.
 */
#include "ArchiveFixtures.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace Fixtures {

bool run(const QString &program, const QStringList &args, const QString &workDir, QByteArray *output)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString() << " did not start";
        return false;
    }
    // The program gets end of input, so an archiver that asks a question does not wait for an
    // answer.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    const QByteArray out = p.readAll();
    // Filled before the exit code is checked, so the caller has the messages of a failed run too.
    if (output)
        *output = out;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(u' ').toStdString() << " failed: "
                      << out.toStdString();
        return false;
    }
    return true;
}

QString tree(const QString &folder, const QMap<QString, QByteArray> &files)
{
    const QString root = TestEnv::makeDir(folder);
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = root + u'/' + it.key();
        // A key such as "empty/" makes a folder only; its value is not used.
        if (it.key().endsWith(u'/')) {
            QDir().mkpath(path);
            continue;
        }
        // QFile creates no missing parent folders, so they have to exist before the write.
        QDir().mkpath(QFileInfo(path).path());
        writeAll(path, it.value());
    }
    return root;
}

QString win(const QString &nativePath)
{
    return WinPath::fromNative(nativePath);
}

QByteArray readAll(const QString &nativePath)
{
    QFile f(nativePath);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString &nativePath, const QByteArray &bytes)
{
    QFile f(nativePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write " << nativePath.toStdString();
    f.write(bytes);
}

void preparePanel(ArcListModel &list)
{
    // Both lists get the same five keys. The Reader of the tests passes that count to
    // setPreDefinedIconsCount, so a key added here changes the number there.
    for (ArcImageList *images : {&list.ownIcons(), &list.ownSmallIcons()})
        for (const char *key : {"Root", "DirUp", "CloseFold", "ComExe", "Any_File"})
            images->add(QString::fromLatin1(key));
    list.setViewMode(ArcListView::Report);
    list.setColumnCount(5);
}

QStringList paths(const ArcFileTable &table)
{
    QStringList out;
    for (int i = 1; i <= table.EntryCount(); ++i)
        out.append(table.entry(i).FullPath);
    return out;
}

int indexOf(const ArcFileTable &table, const QString &path)
{
    // Entries count from 1, which leaves 0 free to mean not found.
    for (int i = 1; i <= table.EntryCount(); ++i)
        if (table.entry(i).FullPath == path)
            return i;
    return 0;
}

double vbDate(int y, int m, int d, int hh, int mm, int ss)
{
    return Vb::ToVbDate(QDateTime(QDate(y, m, d), QTime(hh, mm, ss)));
}

EventLog::EventLog(ArcFileTable &table)
{
    // The lambdas hold this, and no receiver object ends the connections, so the table must send
    // nothing once the log is destroyed.
    QObject::connect(&table, &ArcFileTable::StatusTextChange, [this](const QString &t) { lines << QStringLiteral("Status:") + t; });
    QObject::connect(&table, &ArcFileTable::ProgressChange, [this](quint8 p, quint8 lo, quint8 hi) {
        lines << QStringLiteral("Progress:%1").arg(p);
        progress << p;
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 100);
    });
    QObject::connect(&table, &ArcFileTable::ToolTipTextChange, [this](const QString &t) { lines << QStringLiteral("Tip:") + t; });
    QObject::connect(&table, &ArcFileTable::HideProgressbar, [this] { lines << QStringLiteral("Hide"); });
    QObject::connect(&table, &ArcFileTable::Busy, [this](bool b) { lines << QStringLiteral("Busy:%1").arg(b ? 1 : 0); });
}

} // namespace Fixtures
