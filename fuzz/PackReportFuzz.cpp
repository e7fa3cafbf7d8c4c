// The pack report over a stored letter made of the input (parsed as a received letter) whose
// sender's photo is the input's bytes too: the report is built, every plain text comes out
// escaped, and no file lands outside the scratch folder of letter parts.
#include "Perivo/Perivo.h"
#include "Perivo/formats/PerivoMime.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/QuentaSettings.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QDirIterator>

namespace {

Perivo &perivo()
{
    static Perivo *p = [] {
        const QString projects = QDir::homePath() + QStringLiteral("/Projects");
        QDir().mkpath(projects);
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), WinPath::fromNative(projects));
        auto *q = new Perivo;
        q->CorrectDB(q->GetDatabaseName());
        return q;
    }();
    return *p;
}

// The mailbox's path (the settings do not change between inputs), and the connection that puts
// the one pack of every input back in its place: both made once.
const QString &databaseName()
{
    static const QString name = perivo().GetDatabaseName();
    return name;
}

Dao::Database &resetDb()
{
    static Dao::Database *db = new Dao::Database(Dao::DBEngine::OpenDatabase(databaseName()));
    return *db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    Perivo &p = perivo();
    const QByteArray input = FuzzSupport::bytes(data, size);
    mailHeader h;
    PerivoMime::GetSubItems(input, h);
    qint32 key = 0, pack = 0;
    try {
        {
            Dao::Database &db = resetDb();
            db.Execute(QStringLiteral("DELETE FROM Packs"));
            // Every run gets the same letter and pack numbers, so that the statements it runs
            // are those of the run before (kept prepared) and a run frees what it takes.
            db.Execute(QStringLiteral("DELETE FROM sqlite_sequence"));
            db.Execute(QStringLiteral("INSERT INTO Packs (Name) VALUES (\"f\")"));
            Dao::Recordset packs = db.OpenRecordset(QStringLiteral("SELECT N FROM Packs"), Dao::dbOpenSnapshot);
            pack = p.NullConvLng(packs.value(QStringLiteral("N")));
            packs.Close();
        }
        key = p.StoreLetter(h, QStringLiteral("Inbox"), qint32(size), {}, false, pack);

        Dao::DataControl Data1, Data2;
        Data1.setDatabaseName(databaseName());
        Data1.setRecordSource(p.GetPacksItemRecordSource(pack));
        QObject::connect(&Data1, &Dao::DataControl::reposition, [&] { p.PackLetterChange(Data1, Data2); });
        Data1.Refresh();
        const QString html = p.GetHTMLPack2(Data1, Data2, [&](const QString &) { return input; }, h.subject);
        const bool plain = Data1.property("Tag").toString() == QStringLiteral("0");
        const QString address = p.GetEmail(p.NullConvStr(Data1.recordset().value(QStringLiteral("From"))));
        Data1.close();
        Data2.close();
        if (plain && html.contains(QStringLiteral("<script"), Qt::CaseInsensitive))
            __builtin_trap();
        // Parts and photos go straight into the scratch folder, photos under their hashed names.
        const QString mFiles = QDir(WinPath::toNative(p.MailFilesFolder())).absolutePath();
        QDirIterator it(mFiles, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        while (it.hasNext()) {
            if (QFileInfo(it.next()).isDir())
                __builtin_trap();
        }
        if (!address.isEmpty() && !input.isEmpty()
            && !QFileInfo::exists(mFiles + u'/' + Perivo::SenderPhotoFileName(address)))
            __builtin_trap();
    } catch (const Vb::VbError &) {
    }
    if (key > 0)
        p.DeleteLetter2(key, {}, false, pack, 1);  // out of its pack, and so out of the database
    return 0;
}
