#include "Tovrel/newproject/SimpleProject.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/cShell.h"
#include "Quenta/cQuenta.h"
#include "Platform/Core/Boxes.h"
#include "Tovrel/newproject/NewDocument.h"
#include "Tovrel/panels/PanelShortcut.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace SimpleProject {

namespace {

// The user's documents folder: "Personal" of the shell folders, the desktop's own without it.
QString documentsFolder()
{
    const QString personal =
        Registry::readString(Registry::HKEY_CURRENT_USER,
                             QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                             QStringLiteral("Personal"));
    return personal.isEmpty() ? WinPath::fromNative(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              : personal;
}

bool taken(const QString &folder, const QString &name)
{
    const QFileInfo info(WinPath::toNative(cQuenta::instance().PathAndSlash(folder) + name + QStringLiteral(".lnk")));
    return info.exists() || info.isSymLink();
}

} // namespace

Names choose(const QString &folder, const QString &projectName, const NameTable &table)
{
    Names n;
    n.displayName = projectName;
    QString typed = projectName;
    n.winName = cQuenta::instance().ReplNotAllowedSymb(typed);
    if (n.displayName.compare(n.winName, Qt::CaseInsensitive) != 0) {
        // A record of the folder that already shows the typed name as a shortcut.
        for (const NameRecord &r : table)
            if (!r.Skipped && r.IconType == 0 && r.pathNumber == 0 && r.NewName == n.displayName &&
                r.NewExtension == QLatin1String("lnk")) {
                n.nameTaken = true;
                n.winName = r.WinName;
                break;
            }
    }
    n.onDisk = taken(folder, n.winName);
    n.ask = n.nameTaken;
    return n;
}

QStringList recordedNames(const NameTable &table)
{
    QStringList out;
    for (const NameRecord &r : table)
        if (!r.Skipped && r.IconType == 0 && r.pathNumber == 0 && r.NewExtension == QLatin1String("lnk"))
            out << r.NewName;
    return out;
}

bool recordShowsName(const QString &projectName, const QStringList &recorded)
{
    QString typed = projectName;
    const QString onDisk = cQuenta::instance().ReplNotAllowedSymb(typed);
    return projectName.compare(onDisk, Qt::CaseInsensitive) != 0 && recorded.contains(projectName);
}

Names resolve(const QString &folder, Names n)
{
    if (!n.onDisk)
        return n;
    QString candidate = n.winName;
    do {
        if (!n.nameTaken)
            n.displayName = n.winName;
        candidate.prepend(u'_');
    } while (taken(folder, candidate));
    n.winName = candidate;
    return n;
}

Program fields(const Input &in)
{
    Program p = in.hasProgram ? in.program : Program{};
    const QString ext = in.extension.isEmpty() ? QString() : u'.' + in.extension;
    const QString document = cQuenta::instance().PathAndSlash(in.documentFolder) + in.document + ext;
    const QString quoted = u'"' + document + u'"';
    if (!p.target.isEmpty()) {
        p.arguments = quoted;
        if (!in.parameters.isEmpty())
            p.arguments += u' ' + in.parameters;
    } else {
        // No program: the quoted document itself, opened with its own handler.
        p.target = quoted;
        p.arguments = u' ' + in.parameters;
    }
    p.description = in.comments;
    return p;
}

Result write(const Input &in, const Names &names)
{
    const Program p = fields(in);
    const QString lnk = cQuenta::instance().PathAndSlash(in.folder) + names.winName + QStringLiteral(".lnk");
    if (PanelShortcut::writeLink(lnk, p.target, p.workFolder, p.iconFile, p.iconIndex, p.description, false,
                                 p.arguments) != PanelShortcut::Written::Done)
        return Result::Failed;
    if (names.displayName.compare(names.winName, Qt::CaseInsensitive) != 0) {
        try {
            ShellNames::nnAppendRecord(in.folder, names.winName, QStringLiteral("lnk"), names.displayName,
                                       QStringLiteral("lnk"), 0);
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(Boxes::moduleErrorText(QStringLiteral("Form3.Command1_click"), e.number(), e.description()));
        }
    }
    return Result::Made;
}

Program readProgram(const QString &lnkFile)
{
    // Through the shell's one shortcut layer; a file that is no shortcut gives no program.
    Program p;
    qint32 show = 0;
    cShell shell;
    if (!shell.GetShellLinkInfo(lnkFile, p.target, p.workFolder, p.arguments, p.iconFile, p.iconIndex, show, false,
                                &p.description) ||
        p.target == lnkFile)
        return {};
    return p;
}

bool makeSimpleProject(NewProject::Host &host)
{
    const QString folder = host.viewFolder();
    const QList<NewProject::CacheApplication> apps = NewProject::cacheApplications(folder);
    QStringList shown, icons, descriptions, startParameters;
    QList<Program> programs;
    for (const NewProject::CacheApplication &a : apps) {
        shown << a.shown;
        icons << a.file;
        programs << readProgram(a.file);
        descriptions << programs.last().description;
        startParameters << programs.last().arguments;
    }
    QVariantMap args{{QStringLiteral("applications"), shown},
                     {QStringLiteral("icons"), icons},
                     {QStringLiteral("descriptions"), descriptions},
                     {QStringLiteral("startParameters"), startParameters},
                     {QStringLiteral("documentFolder"), documentsFolder()}};
    NameTable table;
    ShellNames::nnReadTable(cQuenta::instance().PathAndSlash(folder) + QStringLiteral("Newname.dat"), table, 0);
    args.insert(QStringLiteral("recordedNames"), recordedNames(table));
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("Form3"), args);
    if (answer.value(QStringLiteral("result")).toInt() != 1)
        return false;
    Input in;
    in.folder = folder;
    in.document = answer.value(QStringLiteral("document")).toString();
    in.extension = answer.value(QStringLiteral("extension")).toString();
    in.documentFolder = answer.value(QStringLiteral("documentFolder")).toString();
    in.projectName = answer.value(QStringLiteral("projectName")).toString();
    in.comments = answer.value(QStringLiteral("comments")).toString();
    in.parameters = answer.value(QStringLiteral("parameters")).toString();
    const int chosen = answer.value(QStringLiteral("application"), -1).toInt();
    in.hasProgram = chosen >= 0 && chosen < programs.size();
    if (in.hasProgram)
        in.program = programs[chosen];
    if (in.document.isEmpty() || in.projectName.isEmpty())
        return false;
    // The window asked about a name a record shows, and its OK is the yes.
    const Names names = resolve(folder, choose(folder, in.projectName, table));
    if (write(in, names) != Result::Made) {
        Boxes::MsgBox(QStringLiteral("При создании ярлыка произошла ошибка"), Boxes::vbCritical);
        return false;
    }
    host.relist(1, folder, QString(), names.displayName, NewProject::Listing::AsShown);
    host.fitColumns();
    return true;
}

} // namespace SimpleProject
