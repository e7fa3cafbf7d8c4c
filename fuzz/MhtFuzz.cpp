// Web archives (.mht) unpacked into tmpFiles, and a letter's parts written to a folder the way
// a stored letter's are: no file may land outside its folder, and every part gets a file.
#include "Perivo/formats/PerivoHtml.h"
#include "Perivo/formats/PerivoMime.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QDirIterator>

namespace {

// Every file under root lies in one of the folders allowed.
void expectOnlyIn(const QString &root, const QStringList &allowed)
{
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString dir = QFileInfo(it.next()).absolutePath();
        if (!allowed.contains(dir))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString file = FuzzSupport::writeScratch(QStringLiteral("Fuzz.mht"), FuzzSupport::bytes(data, size));
    const QString root = QFileInfo(file).absolutePath();
    PerivoHtml::setSettingsFolder(WinPath::fromNative(root + QStringLiteral("/settings")));
    const QString tmpFiles = QDir(WinPath::toNative(PerivoHtml::tmpFilesFolder())).absolutePath();
    const QString mFiles = QDir(WinPath::toNative(PerivoHtml::mFilesFolder())).absolutePath();
    try {
        (void)PerivoHtml::LoadMHT(WinPath::fromNative(file));
    } catch (const Vb::VbError &) {
    }
    mailHeader h;
    PerivoMime::GetSubItems(FuzzSupport::bytes(data, size), h);
    QList<FilesRow> rows;
    for (const AttachFile &a : h.attFiles) {
        FilesRow r;
        r.filename = a.fname;
        r.subtype = a.fsubtype;
        r.ContentDisposition = a.ContentDisposition;
        r.ContentID = a.Content_ID;
        r.ContentLocation = a.ContentLocation;
        r.Data = a.fData;
        rows << r;
    }
    QStringList names;
    QList<bool> isAtt;
    QList<qint32> avp;
    QString folder;
    const qint32 html = PerivoHtml::ExtractAttachments(rows, names, isAtt, avp, folder);
    if (!rows.isEmpty()) {
        // One file for every part but the page, under its own name.
        const QStringList written = QDir(mFiles).entryList(QDir::Files | QDir::Hidden | QDir::System);
        qsizetype expected = rows.size();
        for (const FilesRow &r : rows)
            if (r.filename.isEmpty() && r.subtype.compare(u"html", Qt::CaseInsensitive) == 0)
                --expected;
        if (written.size() != expected || (html == 0) != (expected == rows.size()))
            __builtin_trap();
        (void)PerivoHtml::CreateHTML(rows, html > 0 ? html - 1 : 0, folder);
    }
    expectOnlyIn(root, {root, tmpFiles, mFiles});
    return 0;
}
