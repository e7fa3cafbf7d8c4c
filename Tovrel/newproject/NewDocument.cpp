#include "Tovrel/newproject/NewDocument.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Process/Process.h"
#include "Quenta/cQuenta.h"
#include "Quenta/cShell.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelLaunch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace NewProject {

namespace {

// The desktop's default application for the type of a document that does not exist yet (its
// extension names the type), started maximised with the document's path: the desktop's "open"
// needs an existing file. False when no application is known for the type.
bool openNewDocument(const QString &document)
{
    const QString native = WinPath::toNative(document);
    if (QFileInfo::exists(native))
        return PanelLaunch::ShellOpenFile(document);
    QString program;
    QStringList arguments;
    if (!PanelLaunch::defaultApplication(native, program, arguments))
        return false;
    arguments << native;  // the document in place of the entry's file field
    return Proc::StartProgram(program, arguments, QFileInfo(native).absolutePath(), Proc::SW_SHOWMAXIMIZED) > 0;
}

} // namespace

QList<CacheApplication> cacheApplications(const QString &folder)
{
    cQuenta &q = cQuenta::instance();
    QList<CacheApplication> list;
    const QString cache = q.PathAndSlash(folder) + QStringLiteral("Cache");
    NameTable names;
    ShellNames::nnReadTable(cache + QStringLiteral("\\Newname.dat"), names, 0);
    const QDir dir(WinPath::toNative(cache));
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : files) {
        const QString name = WinPath::nameFromNative(fi.fileName());
        // Ordinary files only: none marked Hidden or System.
        const int attributes = Files::nativeAttributes(fi.filePath());
        if (fi.isHidden() || (attributes > 0 && (attributes & (Files::vbHidden | Files::vbSystem)) != 0) ||
            name.compare(QStringLiteral("Newname.dat"), Qt::CaseInsensitive) == 0)
            continue;
        CacheApplication a;
        a.diskName = q.file_name(name);
        a.extension = q.Ext_file(name);
        a.file = q.PathAndSlash(cache) + name;
        QString shownName, shownExt;
        qint32 index = 0;
        a.shown = ShellNames::nnFindNewNameIn(names, a.diskName, a.extension, 0, 0, shownName, shownExt, index)
                      ? shownName
                      : a.diskName;
        list.append(a);
    }
    return list;
}

DocumentStart documentStart(const QString &folder, const CacheApplication *application, QString name,
                            const QString &extension)
{
    cQuenta &q = cQuenta::instance();
    DocumentStart s;
    const QString clean = q.ReplNotAllowedSymb(name);
    if (!application) {
        s.openDocument = true;
        s.document = q.PathAndSlash(folder) + clean + QLatin1Char('.') + extension;
        return s;
    }
    s.document = q.PathAndSlash(folder) + clean + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    QString target, workDir, args, icon;
    qint32 iconIndex = 0, show = 0;
    cShell shell;
    if (QFileInfo::exists(WinPath::toNative(application->file)) &&
        shell.GetShellLinkInfo(application->file, target, workDir, args, icon, iconIndex, show)) {
        s.program = target;
        s.workingFolder = workDir;
    }
    s.arguments << s.document;
    if (!args.trimmed().isEmpty())
        s.arguments << QProcess::splitCommand(args);
    return s;
}

bool newDocument(Host &host)
{
    const QString folder = host.viewFolder();
    const QList<CacheApplication> apps = cacheApplications(folder);
    QStringList shown, icons;
    for (const CacheApplication &a : apps) {
        shown << a.shown;
        icons << a.file;
    }
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmNewDoc"), {{QStringLiteral("applications"), shown},
                                                                          {QStringLiteral("icons"), icons}});
    if (!answer.value(QStringLiteral("OKFlag")).toBool())
        return false;
    const QString name = answer.value(QStringLiteral("name")).toString();
    if (name.isEmpty())
        return false;
    const int chosen = answer.value(QStringLiteral("application"), -1).toInt();
    const CacheApplication *app = chosen >= 0 && chosen < apps.size() ? &apps[chosen] : nullptr;
    const DocumentStart s = documentStart(folder, app, name, answer.value(QStringLiteral("extension")).toString());
    if (s.openDocument) {
        if (openNewDocument(s.document))
            return true;
        Boxes::MsgBox(QStringLiteral("Не найдено приложение для документа ") + s.document, Boxes::vbExclamation);
        return false;
    }
    // A program that cannot be started: the command's own box, as the system's "File not found".
    const auto notStarted = [] {
        Boxes::MsgBox(Boxes::moduleErrorText(QStringLiteral("frmNewDoc_click"), 53, QStringLiteral("File not found")),
                      Boxes::vbCritical);
    };
    if (s.program.isEmpty()) {
        notStarted();
        return false;
    }
    Proc::StartRequest r;
    r.program = Proc::resolveProgram(s.program);
    for (const QString &a : s.arguments)
        r.arguments << (a == s.document ? WinPath::toNative(a) : a);
    const QString work = WinPath::toNative(s.workingFolder);
    if (!s.workingFolder.isEmpty() && QFileInfo(work).isDir())
        r.workingFolder = work;
    r.detached = true;
    if (r.program.isEmpty() || Proc::runner().startDetached(r) <= 0) {
        notStarted();
        return false;
    }
    return true;
}

} // namespace NewProject
