// The mail database file: where it lives, the one-time move of an older copy, obtaining it for
// the structure run, and hiding it.

#include "Perivo/Perivo.h"
#include "Perivo/PerivoInternal.h"

#include "Platform/Core/DoEvents.h"
#include "Platform/Core/VbError.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Quenta/cQuenta.h"

#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/formats/PerivoSmtp.h"
#include "Perivo/formats/cArcPrj.h"

using namespace PerivoDb;

namespace {

// Adds the hidden flag to whatever attributes the file already has. The old flags are read first
// and masked with kStoredBits, so bits outside that mask are not handed back to SetAttr.
void addHidden(const QString &path)
{
    const int attrs = Files::GetAttr(path);
    Files::SetAttr(path, (attrs & Files::kStoredBits) | Files::vbHidden);
}

} // namespace

// m_smtp has to exist before the other two initializers read through it. C++ initializes members
// in the order the class declares them, so m_smtp must stay declared ahead of m_State and rqStat.
Perivo::Perivo()
    : m_smtp(std::make_unique<PerivoSmtp>()), m_State(m_smtp->m_State), rqStat(m_smtp->rqStat)
{
    // The static makes this run once per process, at the first Perivo built. The provider captures
    // nothing, so it stays valid after that object is gone.
    static const bool wired = [] {
        cArcPrj::setRootProvider([](const QString &appPath, bool InsArcPrj) {
            cQuenta &q = cQuenta::instance();
            q.setAppPath(appPath);
            return InsArcPrj ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
        });
        return true;
    }();
    (void)wired;
}

Perivo::~Perivo() = default;

QString Perivo::AppPath() const
{
    return cArcPrj::AppPath();
}

void Perivo::setAppPath(const QString &path)
{
    cArcPrj::setAppPath(path);
}

// The application path must be set before GetIniPath is asked. Members that need the settings call
// this first each time, so a path changed by setAppPath takes effect at the next call.
void Perivo::wireSettings()
{
    cQuenta &q = cQuenta::instance();
    q.setAppPath(AppPath());
    PerivoHtml::setSettingsFolder(q.GetIniPath());
}

QString Perivo::GetDataBaseFolder()
{
    cQuenta &q = cQuenta::instance();
    q.setAppPath(AppPath());
    return q.GetProjectsRoot();
}

void Perivo::setDatabaseName(const QString &path)
{
    m_databaseName = path;
}

// A name given through setDatabaseName wins and skips the move below. Otherwise the path is worked
// out anew at each call and is not remembered, and the call may move a file on disk.
QString Perivo::GetDatabaseName()
{
    if (!m_databaseName.isEmpty())
        return m_databaseName;
    cQuenta &q = cQuenta::instance();
    q.setAppPath(AppPath());
    const QString older = q.PathAndSlash(q.GetIniPath()) + QStringLiteral("email.mdb");
    const QString path = q.PathAndSlash(GetDataBaseFolder()) + QStringLiteral("Email.mdb");
    // The older place is looked at only while the file is not in its own.
    if (Fso::FileExists(path) || !Fso::FileExists(older))
        return path;
    Fso::MoveFile(older, path);
    Vb::DoEvents();
    addHidden(path);
    return path;
}

Dao::Database Perivo::openDb()
{
    return Dao::DBEngine::OpenDatabase(GetDatabaseName());
}

void Perivo::hideDatabase()
{
    try {
        const QString path = GetDatabaseName();
        addHidden(path);
    } catch (const Vb::VbError &) {
    }
}

// The file is taken from the first source that exists: FilePath itself, then a copy of the backup,
// then a new empty database. The test against FilePath keeps the backup from being copied onto
// itself.
void Perivo::CorrectDB(const QString &FilePath)
{
    cQuenta &q = cQuenta::instance();
    q.setAppPath(AppPath());
    const QString backup = q.GetdbResPath(FilePath);
    Dao::Database db;
    if (Fso::FileExists(FilePath)) {
        db = Dao::DBEngine::OpenDatabase(FilePath);
    } else if (backup != FilePath && Fso::FileExists(backup)) {
        Fso::CopyFile(backup, FilePath, false);
        db = Dao::DBEngine::OpenDatabase(FilePath);
    } else {
        db = Dao::DBEngine::CreateDatabase(FilePath, Dao::dbLangGeneral, Dao::dbVersion30 | Dao::dbEncrypt);
    }
    const bool finished = runStructure(db);
    try {
        // The close comes before the attributes are changed, and its failure does not stop the
        // hiding. If runStructure returns false, the files keep their attributes.
        if (db.isOpen())
            db.Close();
    } catch (const Vb::VbError &) {
    }
    if (finished) {
        // The file the run worked on, and the library's own path when that is another one.
        try {
            addHidden(FilePath);
        } catch (const Vb::VbError &) {
        }
        hideDatabase();
    }
}

std::unique_ptr<Dao::DataControl> Perivo::CreatedbData()
{
    auto dc = std::make_unique<Dao::DataControl>();
    dc->setDatabaseName(GetDatabaseName());
    dc->setConnect(QStringLiteral("Access"));
    return dc;
}
