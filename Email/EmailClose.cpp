/*
 * Runs the closing work on the mail database in a fixed order: back it up, remove the left-over
 * compaction file, compact in place, then add the hidden attribute. backupAndCompact drives the
 * steps and turns the Vb::VbError raised by backupDatabase, removeForced or the engine into an
 * Outcome. The backup must be finished before the compaction starts, because Unchanged promises
 * the caller that one exists.
 */
#include "Email/EmailClose.h"

#include "Perivo/Perivo.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Jet/Dao.h"
#include "Quenta/cQuenta.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace EmailClose {

namespace {

// A missing file counts as done. Write permission is added first because Windows refuses to delete
// a read-only file.
void removeForced(const QString &native)
{
    if (!QFileInfo::exists(native))
        return;
    QFile::setPermissions(native, QFile::permissions(native) | QFileDevice::WriteOwner);
    if (!QFile::remove(native))
        Vb::raise(75, QStringLiteral("Path/File access error"));
}

} // namespace

void backupDatabase(const QString &dbPath, const QString &backupPath)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(dbPath, false, true, QStringLiteral("Access"));
    const QString target = WinPath::toNative(backupPath);
    const QString tmp = target + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    // VACUUM INTO fails when its target already holds data, so a left-over file of the same name
    // has to go first.
    QFile::remove(tmp);
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db.handle(), "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray name = QFile::encodeName(tmp);
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    // Read before the finalize and the close, since the text belongs to the connection and later
    // calls can replace it.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db.handle()));
    sqlite3_finalize(st);
    db.Close();
    // VACUUM INTO yields no rows, so only SQLITE_DONE is success; a failed prepare also lands here
    // with its own code.
    if (rc != SQLITE_DONE) {
        QFile::remove(tmp);
        Vb::raise(rc == SQLITE_FULL ? 61 : 3051, message);
    }
    if (!AtomicFile::renameOver(tmp, target)) {
        QFile::remove(tmp);
        Vb::raise(75, QStringLiteral("Path/File access error"));
    }
}

Outcome backupAndCompact(Perivo &perivo, const std::function<void(const QString &)> &caption,
                         const std::function<void()> &beforeError)
{
    auto say = [&caption](const char *text) {
        if (caption)
            caption(QString::fromUtf8(text));
    };
    cQuenta &q = cQuenta::instance();
    try {
        say("Отключение от базы...");
        const QString database = perivo.GetDatabaseName();
        const QString folder = q.PathAndSlash(perivo.GetDataBaseFolder());
        const QString compacted = folder + QStringLiteral("Email_.mdb");
        const QString backup = folder + QStringLiteral("Email~.mdb");
        say("Создание резервной копии базы...");
        backupDatabase(database, backup);
        removeForced(WinPath::toNative(compacted));
        say("Сжатие базы...");
        // Caught separately so that a refused compaction reaches neither beforeError nor the error
        // box.
        try {
            Dao::DBEngine::CompactInPlace(database);
        } catch (const Vb::VbError &) {
            // The database stays as it was; the backup is in place.
            return Outcome::Unchanged;
        }
        say("Удаление старых версий ...");
        Files::SetAttr(database, Files::GetAttr(database) | Files::vbHidden);
        return Outcome::Compacted;
    } catch (const Vb::VbError &e) {
        if (beforeError)
            beforeError();
        if (e.number() == 3356)
            return Outcome::InUse;
        perivo.msgError(e, QStringLiteral("MDIForm1.QueryUnload"));
        return Outcome::Failed;
    }
}

} // namespace EmailClose
