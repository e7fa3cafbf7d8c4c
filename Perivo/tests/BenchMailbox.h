#pragma once
// Generated mailboxes for the benchmarks of the mail database and the mail client's letter list.
//
// A mailbox has ten folders (one of them the inbox), two parts a letter (the second an
// attachment), packs of 20 letters (two letters in five lie in one) and project links of letters
// (one in three) and packs. Mailboxes are generated once, in one transaction with prepared
// inserts, and kept under the build folder ("bench-cache" beside "bin").

#include "Perivo/Perivo.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Quenta/QuentaSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <unistd.h>

namespace BenchMailbox {

constexpr int kFolders = 10;
constexpr int kProjects = 500;
constexpr int kGeneratorVersion = 2;
// The folder the benchmarks list: one letter in kFolders, named as the mail client names its inbox.
const char *const kListedFolder = "Inbox";
constexpr int kListedFolderIndex = 3;

inline QString folderName(int i)
{
    return i == kListedFolderIndex ? QString::fromLatin1(kListedFolder) : QStringLiteral("Folder%1").arg(i);
}

// One home for the process; each mailbox is a projects root of its own, named in Tovrel.ini
// before it is used.
inline QString home()
{
    static QTemporaryDir dir;
    static const bool once = [] {
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/.config")).toUtf8());
        QDir(dir.path()).mkpath(QStringLiteral(".config/Tovrel"));
        return true;
    }();
    (void)once;
    return dir.path();
}

inline void useProjectsRoot(const QString &native)
{
    home();
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), WinPath::fromNative(native));
}

inline QString cacheFolder()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString dir = QFileInfo(exe).absolutePath() + QStringLiteral("/../bench-cache");
    QDir().mkpath(dir);
    return QDir(dir).canonicalPath();
}

inline void bindText(sqlite3_stmt *st, int i, const QByteArray &text)
{
    sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

inline void step(sqlite3_stmt *st)
{
    sqlite3_step(st);
    sqlite3_reset(st);
}

// Fills a database the library has just created.
inline void fill(sqlite3 *h, int letters, int partBytes)
{
    const int packs = std::max(1, letters / 50);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *letter = nullptr, *file = nullptr, *item = nullptr, *link = nullptr, *pack = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO Letters(Subject, \"From\", \"To\", MailFolder, DateReceived, DateWrote, Message, Read, Size) "
                          "VALUES (?,?,?,?,?,?,?,?,?)", -1, &letter, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Files(N, type, subtype, filename, Data, \"Content-Disposition\", AVPchecked) VALUES (?,?,?,?,?,?,0)", -1, &file, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO PackItems(Pack_N, Msg_N) VALUES (?,?)", -1, &item, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Projects(\"Obj ID\", ObjType, Project, InsArcPrj) VALUES (?,?,?,0)", -1, &link, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Packs(Name, Deleted, Comments) VALUES (?,0,'')", -1, &pack, nullptr);
    for (int i = 1; i <= packs; ++i) {
        bindText(pack, 1, QStringLiteral("Пачка %1").arg(i).toUtf8());
        step(pack);
        sqlite3_bind_int(link, 1, i);
        sqlite3_bind_int(link, 2, 1);
        bindText(link, 3, QStringLiteral("Проекты\\P%1").arg(i % kProjects).toUtf8());
        step(link);
    }
    const QByteArray data(partBytes, 'x');
    for (int i = 1; i <= letters; ++i) {
        bindText(letter, 1, QStringLiteral("Письмо номер %1 о проекте").arg(i).toUtf8());
        sqlite3_bind_text(letter, 2, "ivan@example.ru", -1, SQLITE_STATIC);
        sqlite3_bind_text(letter, 3, "petr@example.ru", -1, SQLITE_STATIC);
        bindText(letter, 4, folderName(i % kFolders).toUtf8());
        sqlite3_bind_double(letter, 5, 43000.0 + i / 50.0);
        if (i % 4)
            sqlite3_bind_double(letter, 6, 43000.0 + i / 50.0 - 0.1);
        else
            sqlite3_bind_null(letter, 6);
        sqlite3_bind_text(letter, 7, "Текст письма", -1, SQLITE_STATIC);
        sqlite3_bind_int(letter, 8, i % 2 ? -1 : 0);
        sqlite3_bind_int(letter, 9, 2000 + i);
        step(letter);
        for (int k = 0; k < 2; ++k) {
            sqlite3_bind_int(file, 1, i);
            sqlite3_bind_text(file, 2, k ? "application" : "text", -1, SQLITE_STATIC);
            sqlite3_bind_text(file, 3, k ? "pdf" : "plain", -1, SQLITE_STATIC);
            sqlite3_bind_text(file, 4, k ? "a.pdf" : "body.txt", -1, SQLITE_STATIC);
            if (partBytes > 0)
                sqlite3_bind_blob(file, 5, data.constData(), int(data.size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(file, 5);
            if (k)
                sqlite3_bind_text(file, 6, "attachment", -1, SQLITE_STATIC);
            else
                sqlite3_bind_null(file, 6);
            step(file);
        }
        if (i % 5 < 2) {
            sqlite3_bind_int(item, 1, 1 + (i / 5 * 2 + i % 5) % packs);
            sqlite3_bind_int(item, 2, i);
            step(item);
        }
        if (i % 3 == 0) {
            sqlite3_bind_int(link, 1, i);
            sqlite3_bind_int(link, 2, 0);
            bindText(link, 3, QStringLiteral("Проекты\\P%1").arg(i % kProjects).toUtf8());
            step(link);
        }
    }
    for (sqlite3_stmt *s : {letter, file, item, link, pack})
        sqlite3_finalize(s);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "ANALYZE", nullptr, nullptr, nullptr);
}

// The folder of a generated mailbox in the cache (its Email.mdb inside), made when missing.
inline QString cachedMailbox(int letters, int partBytes)
{
    const QString name = QStringLiteral("mailbox-%1-%2-v%3").arg(letters).arg(partBytes).arg(kGeneratorVersion);
    const QString folder = cacheFolder() + u'/' + name;
    if (QFile::exists(folder + QStringLiteral("/Email.mdb")))
        return folder;
    const QString staging = cacheFolder() + QStringLiteral("/.%1-%2").arg(name).arg(::getpid());
    QDir(staging).removeRecursively();
    QDir().mkpath(staging);
    useProjectsRoot(staging);
    Perivo p;
    const QString path = p.GetDatabaseName();
    p.CorrectDB(path);
    Dao::Database db = Dao::DBEngine::OpenDatabase(path);
    fill(db.handle(), letters, partBytes);
    db.Close();
    if (!QDir().rename(staging, folder))
        QDir(staging).removeRecursively();  // another run made it meanwhile
    return folder;
}

} // namespace BenchMailbox
