/*
 * Works out drag and drop for the panels: what may leave a panel, which effect the pointer shows,
 * and which source goes to which target. On the dragging side dragEffects() gives the permitted
 * effects and dragPaths() turns the selected rows into disk paths. On the receiving side
 * dragOverEffect() answers while the pointer moves, dropAction() maps the shift state to an
 * action, and plan() checks the dropped files and pairs them with targets. displayNameOf() and
 * shortcutFile() supply the display name and the shortcut path for a single source. Results go
 * back to the caller, and no state is kept here between calls.
 */
#include "Tovrel/panels/PanelDrop.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"

#include <QFileInfo>

namespace PanelDrop {

namespace {

QFileInfo infoOf(const QString &winPath)
{
    return QFileInfo(WinPath::toNative(winPath));
}

bool isDir(const QString &winPath)
{
    return !winPath.isEmpty() && infoOf(winPath).isDir();
}

QString join(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

// Kinds of rows that stand for no object on disk of the panel's folders.
bool carriesNothing(const QString &kind)
{
    static const QStringList kinds{
        QStringLiteral("DirUp"),  QStringLiteral("Root"),     QStringLiteral("PTree"),   QStringLiteral("Work"),
        QStringLiteral("Plans"),  QStringLiteral("Relative"), QStringLiteral("Package"), QStringLiteral("Pack"),
        QStringLiteral("Inbox"),  QStringLiteral("Outbox"),   QStringLiteral("Sent"),    QStringLiteral("Rough copies"),
        QStringLiteral("User"),   QStringLiteral("Org"),      QStringLiteral("SubDiv"),  QStringLiteral("JobTitle"),
        QStringLiteral("Employee")};
    return kinds.contains(kind);
}

bool showsNoFolder(const Mode &mode)
{
    return mode.archive || mode.ieCache || mode.pack >= 1;
}

} // namespace

int dragEffects(int panel, const QString &path1, const Mode &mode)
{
    if (panel == 1 && path1.isEmpty())
        return 0;
    if (showsNoFolder(mode) || mode.ftp)
        return 0;
    // Copy (1) and move (2) together, the same numbers effectOf() returns.
    return 3;
}

QStringList dragPaths(const QList<Row> &selected, const QString &folder, const QString &altPath, const QStringList &alt,
                      const NameTable &table)
{
    QStringList out;
    for (const Row &row : selected) {
        if (row.text == QLatin1String("..") || row.text == QLatin1String(".") || carriesNothing(row.kind))
            continue;
        // 0 or less means the main folder; from 1 on it is the 1-based place in alt.
        const int k = row.altNumber;
        QString name = row.text, type = row.type;
        // The row's text may be a display name, so a valid 1-based table index replaces it with
        // the name and extension used on disk.
        if (row.tableIndex >= 1 && row.tableIndex <= table.size()) {
            name = table.at(row.tableIndex - 1).WinName;
            type = table.at(row.tableIndex - 1).WinExtension;
        }
        // A non-empty altPath wins over the alt list for every k from 1 on. A number past the end
        // of alt leaves base empty, and the row then yields no path.
        const QString base = k < 1 ? folder : !altPath.isEmpty() ? altPath : k <= alt.size() ? alt.at(k - 1) : QString();
        if (row.kind == QLatin1String("CloseFold") || row.kind == QLatin1String("CloseFoldHidden")) {
            if (k >= 1 && !altPath.isEmpty()) {
                out << join(altPath, name);
                continue;
            }
            if (base.isEmpty())
                continue;
            out << join(base, name);
            // One folder row can stand for same-named folders in several places, so those in later
            // alternatives are added when they exist. With three alternatives, k = 0 checks 1 to 3
            // and k = 2 checks only 3.
            for (int j = std::max(k, 0) + 1; j <= alt.size(); ++j)
                if (isDir(join(alt.at(j - 1), name)))
                    out << join(alt.at(j - 1), name);
        } else if (row.kind == QLatin1String("FTP_CloseFold")) {
            if (!base.isEmpty())
                out << join(base, row.tag.toString());
        } else if (!base.isEmpty()) {
            // An extension starting with the kNoExtension marker counts as none, so neither a dot
            // nor the marker gets into the path.
            const bool bare = type.isEmpty() || type.startsWith(PanelFileOp::kNoExtension, Qt::CaseInsensitive);
            out << join(base, name) + (bare ? QString() : QLatin1Char('.') + type);
        }
    }
    return out;
}

Action dropAction(int shift)
{
    // Whole values are compared, not single bits, so a combination such as 3 gives None.
    switch (shift) {
    case 0: return Action::Copy;
    case 1: return Action::Move;
    case 2: return Action::Shortcuts;
    default: return Action::None;
    }
}

int effectOf(Action action)
{
    switch (action) {
    case Action::Copy:
    // Shortcuts are reported as a copy, since the source stays where it is.
    case Action::Shortcuts: return 1;
    case Action::Move: return 2;
    case Action::None: break;
    }
    return 0;
}

int dragOverEffect(int panel, const QString &path1, const Mode &mode, bool hasFiles, int button, int shift)
{
    if ((panel == 1 || panel == 3) && path1.isEmpty())
        return 0;
    if (showsNoFolder(mode))
        return 0;
    // This stands before the button and shift checks, so an FTP list offers copy for files
    // whatever is held down. dragEffects() lets nothing be dragged out of such a list.
    if (mode.ftp)
        return hasFiles ? 1 : 0;
    if (button != 0 && button != 1)
        return 0;
    return effectOf(dropAction(shift));
}

bool samePlace(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo x = infoOf(a), y = infoOf(b);
    // exists() follows links and is false for a broken one, so isSymLink() is asked too.
    if (!x.exists() && !x.isSymLink())
        return false;
    // Canonical paths would resolve a link to its target and make the two look like one object.
    // Links are therefore compared by their own name and the canonical path of their parent
    // folder.
    if (x.isSymLink() || y.isSymLink())
        return x.absoluteFilePath() == y.absoluteFilePath() ||
               (QFileInfo(x.absolutePath()).canonicalFilePath() == QFileInfo(y.absolutePath()).canonicalFilePath() &&
                x.fileName() == y.fileName());
    // A target that does not exist yet has an empty canonical path, so it never equals an existing
    // source.
    const QString cx = x.canonicalFilePath();
    return !cx.isEmpty() && cx == y.canonicalFilePath();
}

Plan plan(int panel, const QStringList &dropped, const QString &target, const QStringList &targetAlt)
{
    Plan p;
    // A refusal covers the whole drop: pairs collected from earlier files are cleared as well.
    // With no message the plan is refused with an empty text and style 0.
    auto refuse = [&p](const QString &message = {}, int style = 0) {
        p.refused = true;
        p.message = message;
        p.style = style;
        p.sources.clear();
        p.targets.clear();
        return p;
    };
    for (const QString &source : dropped) {
        const QFileInfo info = infoOf(source);
        // A link to a folder is not counted as a folder here, so the bans for panels 2 and 3 do
        // not apply to it.
        const bool folder = info.isDir() && !info.isSymLink();
        if (folder && panel == 2)
            return refuse(QStringLiteral("Создание папок в Панели Быстрого Запуска не поддерживается Товрель!"), Boxes::vbExclamation);
        if (folder && panel == 3)
            return refuse(QStringLiteral("Создание папок в Кэше Приложений недопустимо!"), Boxes::vbExclamation);
        if (!info.exists() && !info.isSymLink())
            return refuse(QStringLiteral("Файл - источник ") + source + QStringLiteral("не найден "), Boxes::vbCritical);
        const QString name = WinPath::nameFromNative(info.fileName());
        const QString to = join(target, name);
        if (samePlace(source, to))
            return refuse();
        // The target's alternative folders count as the same place, so a file dropped from one of
        // them is refused like one from the target itself.
        for (const QString &a : targetAlt)
            if (samePlace(source, join(a, name)))
                return refuse();
        // Both lists grow together: sources and targets with the same index belong together.
        p.sources << source;
        p.targets << to;
    }
    return p;
}

std::optional<Carried> displayNameOf(const QString &path)
{
    cQuenta &q = cQuenta::instance();
    QString copy = path;
    const QString parent = q.Dir_parent(copy);
    const QString title = q.FileTitle(path);
    if (parent.isEmpty() || title.isEmpty())
        return std::nullopt;
    Carried c;
    c.winName = q.file_name(title);
    c.winExtension = q.Ext_file(title);
    // A title without a dot, such as "README", is looked up with an empty extension, whatever
    // Ext_file() returned for it.
    if (!title.contains(QLatin1Char('.')))
        c.winExtension.clear();
    if (!ShellNames::nnLookupInFolder(parent, c.winName, c.winExtension, c.newName, c.newExtension, c.iconType))
        return std::nullopt;
    return c;
}

QString shortcutFile(const QString &target, const QString &source)
{
    const QFileInfo info = infoOf(source);
    const QString title = cQuenta::instance().FileTitle(source);
    // A folder keeps its full title, dots included: "Docs.v2" becomes "Docs.v2.lnk". A file goes
    // through file_name() first, and a source that is neither gives an empty path.
    if (info.isDir())
        return join(target, title) + QStringLiteral(".lnk");
    if (info.isFile())
        return join(target, cQuenta::instance().file_name(title)) + QStringLiteral(".lnk");
    return {};
}

} // namespace PanelDrop
