/*
 * Carries out the navigator's commands on the folder at m_nav.Path: making a compound project,
 * naming a new plan, and showing properties or editing a work. It works directly on the Navigator
 * it was given, and its indexes refer to the current listing. The commands that write to disk note
 * the folder in changes and then call relist, so earlier item and work numbers must not be reused
 * afterwards. The work dialog takes two calls with the same number: workDialog fills the fields,
 * applyWorkDialog stores the answer.
 */
#include "Tovrel/navigator/NavigatorCommands.h"

#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelFileOp.h"
#include "Tovrel/panels/PanelProps.h"
#include "Tovrel/projects/plans/SubPrj.h"

#include <QFileInfo>

namespace {

// Avoids a doubled separator: "C:\A" with "B" gives "C:\A\B", and the root "C:\" gives "C:\B".
QString join(const QString &folder, const QString &name)
{
    return folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
}

} // namespace

NavigatorCommands::NewProject NavigatorCommands::newCompoundProject(const QString &typed, const QString &comments,
                                                                    QString *message)
{
    if (typed.isEmpty())
        return NewProject::NoName;
    // Only this copy is cleaned, and it serves the message alone; makeCompoundProject receives the
    // name as typed.
    QString disk = typed;
    cQuenta::instance().ReplNotAllowedSymb(disk);
    // A name taken on disk is refused before anything is made.
    switch (PanelFileOp::makeCompoundProject(m_nav.Path, typed, comments)) {
    case PanelFileOp::NewFolder::NoName: return NewProject::NoName;
    case PanelFileOp::NewFolder::Exists:
        if (message)
            *message = QStringLiteral("Составной проект ") + disk + QStringLiteral(" уже существует. Выберите другое имя!");
        return NewProject::Exists;
    case PanelFileOp::NewFolder::Made: break;
    }
    m_nav.changes.touch(m_nav.Path);
    m_nav.relist();
    return NewProject::Made;
}

bool NavigatorCommands::newPlan(const QString &title)
{
    if (title.isEmpty() || m_nav.action != Navigator::OpenPlan)
        return false;
    qint32 start = 0;
    m_nav.sTitle = title;
    m_nav.sFile = SubPrj::FreePlanFileName(m_nav.Path, start);
    return true;
}

NavigatorCommands::Properties NavigatorCommands::properties(int list, int index) const
{
    Properties p;
    // Any list number other than 2 means the folder list.
    list = list == 2 ? 2 : 1;
    const std::vector<NavItem> &items = m_nav.items(list);
    if (index < 1 || index > int(items.size()))
        return p;
    const NavItem &it = items[size_t(index - 1)];
    if (it.key == QLatin1String("Work")) {
        const int k = it.tag.toInt();
        // The tag is the 1-based work number; one outside m_works leaves the result at Nothing.
        if (k >= 1 && k <= m_nav.m_works.size()) {
            p.kind = Properties::Work;
            p.work = k;
        }
        return p;
    }
    if (it.key == QLatin1String("Relative") || it.key == QLatin1String("Package") || it.key == QLatin1String("Plans")
        || it.key == QLatin1String("DirUp") || it.key == QLatin1String("Root"))
        return p;
    const QString folder = list == 2 ? join(m_nav.Path, QStringLiteral("Cache")) : m_nav.Path;
    const NameTable &table = list == 2 ? m_nav.m_cacheNames : m_nav.m_folderNames;
    // A display name may have replaced the text, so the disk name comes from the record. nameIndex
    // is 1-based: 3 reads table[2], and 0 falls back to diskName.
    const bool named = it.nameIndex >= 1 && it.nameIndex <= table.size();
    const QString name = named ? table[it.nameIndex - 1].WinName : it.diskName;
    QString ext = named ? table[it.nameIndex - 1].WinExtension : it.sub[1];
    if (it.key == QLatin1String("CloseFold"))
        ext.clear();
    p.kind = Properties::Object;
    p.path = join(folder, ext.isEmpty() ? name : name + u'.' + ext);
    return p;
}

QVariantMap NavigatorCommands::workDialog(int work) const
{
    if (work < 1 || work > m_nav.m_works.size())
        return {};
    // The navigator edits the main panel's side of a work only.
    QVariantMap dialog = PanelProps::workDialog(m_nav.m_works[work - 1]);
    dialog.insert(QStringLiteral("LvwPath2"), QStringList());
    return dialog;
}

bool NavigatorCommands::applyWorkDialog(int work, const QVariantMap &answer)
{
    if (work < 1 || work > m_nav.m_works.size())
        return false;
    // The edit is made on a copy, so a cancelled dialog or a failed write leaves m_works as it
    // was.
    WorkList works = m_nav.m_works;
    // workDialog hands out an empty LvwPath2, so the stored AddPaths are put aside here and
    // restored once the answer is applied.
    const QStringList additional = works[work - 1].AddPaths;
    if (!PanelProps::applyWorkDialog(answer, works[work - 1]))
        return false;
    works[work - 1].AddPaths = additional;
    // The file first; the lists take the work once it is written.
    Works::WorksWrite(m_nav.Path, works);
    m_nav.changes.touch(m_nav.Path);
    m_nav.relist();
    return true;
}
