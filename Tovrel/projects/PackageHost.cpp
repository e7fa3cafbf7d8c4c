#include "Tovrel/projects/PackageHost.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Seams.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/cShell.h"

#include <QFile>

namespace Pkg {

QString PackageHost::browseFolder(const QString &start, const QString &caption, QWidget *)
{
    Boxes::FileDialogRequest r;
    r.kind = Boxes::FileDialogRequest::Folder;
    r.title = caption;
    r.initDir = start;
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
    return a.cancelled ? QString() : a.fileName;
}

int PackageHost::inputNameAndComments(NameRequest &request, QWidget *)
{
    QVariantMap args;
    args[QStringLiteral("name")] = request.name;
    args[QStringLiteral("comments")] = request.comments;
    args[QStringLiteral("caption")] = request.caption;
    args[QStringLiteral("nameLabel")] = request.nameLabel;
    args[QStringLiteral("picture")] = request.pictureKey;
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("InputNameAndComments"), args);
    if (answer.isEmpty()) {
        // No window answered (the program is ending): declined, as by Cancel.
        request.name.clear();
        request.comments.clear();
        return -1;
    }
    const int result = answer.value(QStringLiteral("result"), 0).toInt();
    if (result == 1) {
        request.name = answer.value(QStringLiteral("name")).toString();
        request.comments = answer.value(QStringLiteral("comments")).toString();
    } else if (result == -1) {
        request.name.clear();
        request.comments.clear();
    }
    return result;
}

bool PackageHost::readShortcut(const QString &file, ShortcutInfo &info)
{
    // Through the shell's one shortcut layer (a link without a target gives the link itself).
    cShell shell;
    qint32 index = 0, show = 0;
    if (!shell.GetShellLinkInfo(file, info.target, info.workingFolder, info.arguments, info.iconFile, index, show, false,
                                &info.description))
        return false;
    info.iconIndex = index;
    info.showCommand = show;
    return true;
}

QString PackageHost::findExecutable(const QString &document, const QString &)
{
    const int dot = int(document.lastIndexOf(QLatin1Char('.')));
    if (dot < 0 || document.indexOf(QLatin1Char('\\'), dot) >= 0)
        return {};
    const QString type = Registry::readString(Registry::HKEY_CLASSES_ROOT, document.mid(dot), {});
    if (type.isEmpty())
        return {};
    const QString command =
        Registry::readString(Registry::HKEY_CLASSES_ROOT, type + QStringLiteral("\\shell\\open\\command"), {});
    const QStringList argv = Proc::CommandLineToArgv(Registry::ExpandEnvironmentStrings(command));
    return argv.isEmpty() ? QString() : argv.first();
}

bool PackageHost::runStep(const QString &program, const QStringList &arguments, const QString &folder, int show,
                          const std::function<bool()> &stop)
{
    return Proc::RunAndWait(program, arguments, folder, show, stop);
}

QString PackageHost::programsFolder()
{
    return Registry::readString(Registry::HKEY_CURRENT_USER,
                                QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                                QStringLiteral("Programs"));
}

namespace {
PackageHost *g_host = nullptr;
}

PackageHost &packageHost()
{
    static PackageHost fallback;
    return g_host ? *g_host : fallback;
}

void setPackageHost(PackageHost *host)
{
    g_host = host;
}

bool packageHostInstalled()
{
    return g_host != nullptr;
}

namespace {
const bool declared = Seams::declare(QStringLiteral("Pkg::setPackageHost"), &packageHostInstalled);
}

} // namespace Pkg
