/*
 * Keeps one archive reader for each of four panels, passes their signals on to the host with the
 * panel's number, and unpacks the selected member into a scratch folder. A panel needs its view
 * from setPanelView before OpenArchiveFile can fill it, and only panels 1 and 4 open archives.
 * DeArcSelItem then works on the archive opened last in that panel. The scratch folder is reused
 * between extractions and removed when another archive is opened, when the panel leaves through
 * the history, or when this object is destroyed.
 */
#include "Tovrel/archives/ArcPanelObjects.h"

#include "Tovrel/archives/ArchiverCommand.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/archives/SafeExtraction.h"

#include "Platform/Core/DoEvents.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {
// The type column's text for a member without an extension; SelectedMemberPath has to recognise
// it, or it would end up in the member's path.
const QString kNoExtension = QStringLiteral(" ?файл без расширения");
}

ArcPanelObjects::ArcPanelObjects(const ArchiverTable &table, ArcPanelHost &host, QObject *parent)
    : QObject(parent), m_table(table), m_host(host)
{
    for (int i = 0; i < 4; ++i) {
        // The lambdas below capture this number by value, since they run long after the loop has
        // ended.
        const int panel = i + 1;
        auto object = std::make_unique<ArcFileTable>();
        ArcFileTable *o = object.get();
        connect(o, &ArcFileTable::StatusTextChange, this, [this, panel](const QString &t) { m_host.ArcStatusText(panel, t); });
        connect(o, &ArcFileTable::ProgressChange, this,
                [this, panel](quint8 p, quint8 mn, quint8 mx) { m_host.ArcProgress(panel, p, mn, mx); });
        connect(o, &ArcFileTable::ToolTipTextChange, this, [this, panel](const QString &t) { m_host.ArcToolTip(panel, t); });
        connect(o, &ArcFileTable::HideProgressbar, this, [this, panel] { m_host.ArcHideProgress(panel); });
        connect(o, &ArcFileTable::Busy, this, [this, panel](bool b) { m_host.ArcBusy(panel, b); });
        m_objects[size_t(i)] = std::move(object);
    }
}

ArcPanelObjects::~ArcPanelObjects()
{
    for (int panel = 1; panel <= 4; ++panel)
        removeScratch(panel);
}

// Panels are numbered 1 to 4 while the arrays start at 0, so a wrong number raises the subscript
// error here before it is used as an index.
void ArcPanelObjects::check(int panel) const
{
    if (panel < 1 || panel > 4)
        Vb::raise(Vb::errSubscriptOutOfRange);
}

ArcFileTable &ArcPanelObjects::arcFO(int panel)
{
    check(panel);
    return *m_objects[size_t(panel - 1)];
}

// Takes ownership of the view and destroys the panel's previous one.
void ArcPanelObjects::setPanelView(int panel, std::unique_ptr<ArcPanelList> view)
{
    check(panel);
    m_views[size_t(panel - 1)] = std::move(view);
}

qint16 ArcPanelObjects::GetArcFlag(int panel) const
{
    check(panel);
    return m_flags[size_t(panel - 1)];
}

void ArcPanelObjects::SetArcFlag(int panel, qint16 value)
{
    check(panel);
    m_flags[size_t(panel - 1)] = value;
}

QString ArcPanelObjects::tempFolder()
{
    // In the settings folder: the program folder of an installed program cannot be written.
    return cQuenta::instance().PathAndSlash(cQuenta::instance().GetIniPath()) + QStringLiteral("Temp");
}

// Returns the panel's scratch folder, making it when needed, or an empty text when it cannot be
// made. The path is stored in native form and handed out in Windows form.
QString ArcPanelObjects::scratchFolder(int panel)
{
    check(panel);
    QString &own = m_scratch[size_t(panel - 1)];
    // The stored folder may have vanished or been replaced by a link since the last use; then it
    // is forgotten and a new one is made.
    if (!own.isEmpty() && QFileInfo(own).isDir() && !QFileInfo(own).isSymLink())
        return WinPath::fromNative(own);
    own.clear();
    const QString temp = WinPath::toNative(tempFolder());
    if (!QDir().mkpath(temp))
        return {};
    // A fresh name of our own: mkdtemp makes it owner-only and never takes an existing one.
    QByteArray pattern = QFile::encodeName(temp + QStringLiteral("/Panel%1-XXXXXX").arg(panel));
    if (!mkdtemp(pattern.data()))
        return {};
    // mkdtemp has written the final name over the X characters, so the pattern now holds the real
    // path.
    own = QFile::decodeName(pattern);
    return WinPath::fromNative(own);
}

// Does not check the panel number itself; callers pass one that was checked or is within range.
void ArcPanelObjects::removeScratch(int panel)
{
    QString &own = m_scratch[size_t(panel - 1)];
    if (own.isEmpty())
        return;
    // removeRecursively removes links themselves and never follows them.
    const QFileInfo info(own);
    // Asked before isDir, which is also true for a link that points to a folder.
    if (info.isSymLink())
        QFile::remove(own);
    else if (info.isDir())
        QDir(own).removeRecursively();
    own.clear();
}

// Returns false without touching the panel's state when the panel cannot show archives or has no
// view.
bool ArcPanelObjects::OpenArchiveFile(int panel, const QString &filePath, const QString &title, const QString &inner)
{
    check(panel);
    if (panel != 1 && panel != 4)
        return false;
    ArcPanelList *view = m_views[size_t(panel - 1)].get();
    if (!view)
        return false;
    removeScratch(panel);
    // Raised before reading, so that whoever asks for the flag meanwhile already finds the panel
    // in an archive; a failed read lowers it again.
    SetArcFlag(panel, -1);
    ArcFileTable &o = arcFO(panel);
    o.setAPath(inner);
    o.setFtitle(title);
    o.setPreDefinedIconsCount(m_host.predefinedIconCount());
    const bool ok = o.ReadList(filePath, view);
    if (!ok)
        SetArcFlag(panel, 0);
    return ok;
}

// Without fromHistory only the flag is lowered: the list read and the unpacked files stay.
void ArcPanelObjects::LeaveArchive(int panel, bool fromHistory)
{
    SetArcFlag(panel, 0);
    if (!fromHistory)
        return;
    m_host.ArcStatusText(panel, QStringLiteral("Очистка памяти"));
    arcFO(panel).Clear();
    m_host.ArcStatusText(panel, QStringLiteral("Удаление временных файлов"));
    removeScratch(panel);
}

// Joins the folder shown inside the archive with the selected row: folder Docs, text a and type
// txt give Docs\a.txt. The result is empty when there is no view or no selection.
QString ArcPanelObjects::SelectedMemberPath(int panel)
{
    check(panel);
    ArcPanelList *view = m_views[size_t(panel - 1)].get();
    if (!view)
        return {};
    QString text, type;
    if (!view->selectedItem(text, type))
        return {};
    const QString ext = type == kNoExtension || type.isEmpty() ? QString() : u'.' + type;
    const QString aPath = arcFO(panel).aPath();
    return (aPath.isEmpty() ? QString() : aPath + u'\\') + text + ext;
}

// The path in extracted is filled in once the command has run, even if the result is then false,
// so it is good only together with true.
bool ArcPanelObjects::DeArcSelItem(int panel, QString *extracted)
{
    m_host.setWaitPointer(true);
    if (panel != 1 && panel != 4) {
        m_host.setWaitPointer(false);
        return false;
    }
    ArcFileTable &o = arcFO(panel);
    const QString kind = ArcFileTable::ExtFromArctype(o.aType());
    const int k = ArchiverTable::kindOfExtension(kind);
    const QString member = SelectedMemberPath(panel);
    const bool whole = kind == QLatin1String("cab");
    auto fail = [this] {
        m_host.setWaitPointer(false);
        return false;
    };
    // An unknown archive type gives a negative kind. A name that begins with a dash could be taken
    // for a switch by the archiver; for a cabinet no member name is passed, so its entries are
    // checked instead.
    if (k < 0 || (!whole && (!ArchiverCommand::isSafeMemberPath(member) || member.startsWith(u'-'))))
        return fail();
    if (whole) {
        // The whole cabinet lands in the scratch folder: every member has to stay inside it.
        for (int i = 1; i <= o.EntryCount(); ++i)
            if (!ArchiverCommand::isSafeMemberPath(o.entry(i).FullPath))
                return fail();
    }
    const QString temp = scratchFolder(panel);
    if (temp.isEmpty())
        return fail();
    m_host.ArcStatusText(panel, whole ? QStringLiteral("Полная распаковка архива") : QStringLiteral("Распаковка архива"));
    const ArchiverRecord &r = m_table.record(k);
    ArchiverCommand c = ArchiverCommand::extract(r, true, o.ArcFilePath(),
                                                       whole ? QStringList() : QStringList{member}, temp,
                                                       Proc::SW_SHOWNOACTIVATE);
    c.successCodes = ArchiverCommand::successCodesOf(k);
    // Link members are not kept, so none can lead a later member out of the scratch folder.
    const bool ok = SafeExtraction::run(c, temp, [this] { return m_host.mainWindowGone(); });
    const QString target = cQuenta::instance().PathAndSlash(temp) + member;
    // A whole cabinet too: what opens is the member, not the folder it came out into.
    if (extracted)
        *extracted = target;
    if (!ok)
        return fail();
    // A successful command may still not have produced this member. With no row selected in a
    // cabinet, the target is the scratch folder itself and fails here too.
    if (!QFileInfo(WinPath::toNative(target)).isFile() || QFileInfo(WinPath::toNative(target)).isSymLink())
        return fail();
    if (whole)
        m_host.setWaitPointer(false);
    return true;
}
