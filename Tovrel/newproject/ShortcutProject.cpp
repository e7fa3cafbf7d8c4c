#include "Tovrel/newproject/ShortcutProject.h"
#include "Tovrel/newproject/NewProjectChooser.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/VersionInfo.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelLaunch.h"
#include "Tovrel/panels/PanelShortcut.h"

#include <QFile>
#include <QFileInfo>

namespace NewProject {

namespace {

const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

QString lastComponent(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('\\'));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool isDesktopFile(const QString &file)
{
    return file.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive);
}

} // namespace

ProgramName proposedProgramName(const QString &programFile)
{
    cQuenta &q = cQuenta::instance();
    ProgramName p;
    if (isDesktopFile(programFile)) {
        QFile f(WinPath::toNative(programFile));
        if (f.open(QIODevice::ReadOnly)) {
            const PanelLaunch::DesktopEntry e = PanelLaunch::parseDesktopEntry(f.read(1 << 20));
            QString name = e.name;
            p.name = q.ReplNotAllowedSymb(name);
            // The comment is not kept by the launcher's reader; take it from the text itself.
            f.seek(0);
            const QStringList lines = QString::fromUtf8(f.read(1 << 20)).split(QLatin1Char('\n'));
            QString comment, commentRu;
            for (const QString &line : lines) {
                if (line.startsWith(QStringLiteral("Comment[ru]=")))
                    commentRu = line.mid(12).trimmed();
                else if (line.startsWith(QStringLiteral("Comment=")) && comment.isEmpty())
                    comment = line.mid(8).trimmed();
            }
            p.comments = commentRu.isEmpty() ? comment : commentRu;
        }
    } else {
        QString description = VersionInfo::GetFileDescription(programFile);
        p.name = q.ReplNotAllowedSymb(description);
        p.comments = VersionInfo::GetFileComments(programFile);
        const int nul = p.comments.indexOf(QChar(0));
        if (nul >= 0)
            p.comments.truncate(nul);
    }
    if (p.name.isEmpty())
        p.name = q.file_name(lastComponent(programFile));
    return p;
}

ShortcutFields documentShortcut(const QString &document, const QString &application, const QString &iconFile,
                                int iconIndex, const QString &comments)
{
    ShortcutFields f;
    f.description = comments;
    if (application.isEmpty()) {
        f.target = document;
        f.iconFile = iconFile;
        f.iconIndex = iconIndex;
        return f;
    }
    f.target = application;
    f.arguments = QLatin1Char('"') + document + QLatin1Char('"');
    if (iconFile.compare(document, Qt::CaseInsensitive) == 0) {
        f.iconFile = application;
        f.iconIndex = 0;
    } else {
        f.iconFile = iconFile;
        f.iconIndex = iconIndex;
    }
    return f;
}

Made makeShortcutProject(Kind kind, Host &host)
{
    cQuenta &q = cQuenta::instance();
    Made made;
    const bool program = kind == LinkApp;
    Boxes::FileDialogRequest request;
    if (program) {
        request.initDir = Registry::readString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Start Menu"));
        request.filter = QStringLiteral("Программы (*.exe;*.com ;*.bat;*.desktop)|*.exe;*.com;*.bat;*.desktop");
        request.title = QStringLiteral("Выбор Приложения");
    } else {
        request.initDir = Registry::readString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Personal"));
        request.title = QStringLiteral("Выбор Документа");
    }
    const Boxes::FileDialogAnswer picked = Boxes::FileDialog(request);
    if (picked.cancelled || picked.fileName.isEmpty())
        return made;
    const QString file = picked.fileName;
    const QString title = lastComponent(file);

    QVariantMap args{{QStringLiteral("caption"), QStringLiteral("Ввод имени простого проекта")},
                     {QStringLiteral("iconFile"), file},
                     {QStringLiteral("iconIndex"), 0},
                     {QStringLiteral("withApplication"), program ? 0 : 1}};
    if (program) {
        const ProgramName p = proposedProgramName(file);
        args.insert(QStringLiteral("name"), p.name);
        args.insert(QStringLiteral("comments"), p.comments);
    } else {
        args.insert(QStringLiteral("name"), q.file_name(title));
        args.insert(QStringLiteral("comments"), QString());
    }
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("InputNameAndComments"), args);
    const QString name = answer.value(QStringLiteral("name")).toString();
    if (answer.value(QStringLiteral("result")).toInt() != 1 || name.isEmpty())
        return made;
    const QString comments = answer.value(QStringLiteral("comments")).toString();
    const QString iconFile = answer.value(QStringLiteral("iconFile")).toString();
    const int iconIndex = answer.value(QStringLiteral("iconIndex")).toInt();

    ShortcutFields fields;
    if (program) {
        fields.target = file;
        fields.iconFile = iconFile;
        fields.iconIndex = iconIndex;
        fields.description = comments;
    } else {
        fields = documentShortcut(file, answer.value(QStringLiteral("application")).toString(), iconFile, iconIndex,
                                  comments);
    }

    const QString fileName = PanelShortcut::safeName(name);
    if (fileName.isEmpty())
        return made;
    const QString folder = host.viewFolder();
    const QString lnk = q.PathAndSlash(folder) + fileName + QStringLiteral(".lnk");
    const PanelShortcut::Written w =
        PanelShortcut::placeLink(lnk, fields.target, QString(), fields.iconFile, fields.iconIndex, fields.description,
                                 fields.arguments);
    if (w == PanelShortcut::Written::Exists)
        return made;
    if (w == PanelShortcut::Written::Failed) {
        Boxes::MsgBox(QStringLiteral("При создании ярлыка произошла ошибка"));
        return made;
    }
    // A record that cannot be written is told in the chooser's box; the shortcut is listed all
    // the same.
    if (name.compare(fileName, Qt::CaseInsensitive) != 0) {
        try {
            ShellNames::nnAppendRecord(folder, fileName, QStringLiteral("lnk"), name, QStringLiteral("lnk"), 0);
        } catch (const Vb::VbError &e) {
            chooserError(e.number(), e.description());
        }
    }
    host.relist(1, folder, QString(), name, Listing::Whole);
    made.created = true;
    made.file = lnk;
    made.displayName = name;
    return made;
}

} // namespace NewProject
