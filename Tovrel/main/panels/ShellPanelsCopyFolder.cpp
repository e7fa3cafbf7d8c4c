// Shift+F5: a copy of the selected object in its own folder under the name the user types; a
// work, a plan or a package as a new work line or a new file in the view window's folder.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellFileOps.h"
#include "Tovrel/panels/FileNameInput.h"
#include "Tovrel/main/panels/ShellPanelsCopy.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelCopy.h"
#ifdef TOVREL_HAS_PLANS
#include "Tovrel/projects/plans/SubPrj.h"
#endif
#ifdef TOVREL_HAS_PACKAGES
#include "Tovrel/projects/PackageFile.h"
#endif

#include <QFileInfo>

namespace {

// Both dialogs of this command, for ordinary objects and for works, plans and packages, show these
// two texts.
const QString kPrompt = QStringLiteral("Введите новое имя объекта");
const QString kCaption = QStringLiteral("Создание копии объекта в текущей папке");

// The name is appended as it stands, so the separator between the two has to come from
// PathAndSlash.
QString join(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

// A type text beginning with kNoExtension stands for a file without an extension. It becomes an
// empty string, so that callers can leave out the dot.
QString extensionOf(const QString &type)
{
    return type.startsWith(Panels::kNoExtension, Qt::CaseInsensitive) ? QString() : type;
}

// The old current row loses its mark before the new one becomes current. The item must not be
// null.
void selectRow(Forms::ListView *lv, Forms::ListItem *item)
{
    if (Forms::ListItem *current = lv->SelectedItem())
        current->setSelected(false);
    lv->setSelectedItem(item);
    item->setSelected(true);
    item->EnsureVisible();
}

} // namespace

// Settles the folder and source path, lets planInFolder ask for the name and choose the action,
// runs the copy, then lists the panel again and looks for the new row. Works, plans and packages
// branch off to copyWorkPlanPackage.
void ShellPanels::KeyCopyInFolder(const KeyCommandContext &c)
{
    const int a = c.index;
    // This test also guards the indexing of panel below: only 1, 3 and 4 get through.
    if (a < 1 || a > 4 || a == 2)
        return;
    PanelState &ps = panel[size_t(a)];
    if (ps.ieCache || ps.packNumber > 0 || GetArcFlag(a) != 0)
        return;
    Forms::ListView *lv = list(a);
    if (!lv)
        return;
    CopyRun::deselectDots(lv);
    ShellState &s = state();
    QString folder;
    int pathNumber = 0;
    if (a == 3) {
        folder = join(s.DirPath, QStringLiteral("Cache"));
    } else {
        // The optional must hold a list before its size is read, even when no alternative folder
        // is in use.
        if (!ps.altFolders)
            ps.altFolders = QStringList();
        pathNumber = c.altNumber;
        // altNumber counts from 1, and 0 means the panel's own path. With two alternative folders,
        // 1 and 2 read at(0) and at(1), while 3 raises the subscript error.
        if (pathNumber > int(ps.altFolders->size()))
            Vb::raise(Vb::errSubscriptOutOfRange);
        folder = pathNumber > 0 ? ps.altFolders->at(pathNumber - 1) : (a == 1 ? s.Path1 : s.Path4);
    }
    const QString kind = c.itemKind;
    if (kind == QLatin1String("Work") || kind == QLatin1String("Plans") || kind == QLatin1String("Package")) {
        copyWorkPlanPackage(c);
        return;
    }
    if (kind == QLatin1String("Relative")) {
        Boxes::MsgBox(QStringLiteral("Операция не реализована!"), Boxes::vbExclamation);
        return;
    }
    static const QStringList nothing{QStringLiteral("DirUp"),  QStringLiteral("Root"),         QStringLiteral("PTree"),
                                     QStringLiteral("Inbox"),  QStringLiteral("Outbox"),       QStringLiteral("Sent"),
                                     QStringLiteral("Rough copies"), QStringLiteral("User"),   QStringLiteral("Org"),
                                     QStringLiteral("SubDiv"), QStringLiteral("JobTitle"),     QStringLiteral("Employee"),
                                     QStringLiteral("Pack")};
    Forms::ListItem *item = lv->SelectedItem();
    if (nothing.contains(kind) || !item)
        return;

    const PanelFileOp::Row row = PanelRows::rowOf(lv, item);
    const bool isFolder = PanelFileOp::isFolderKind(kind);
    PanelCopy::InFolderRequest req;
    // The branches below and the final row search rely on these codes: 1 for a folder, 2 for an
    // FTP work, 0 for a file.
    req.objectType = isFolder ? 1 : PanelFileOp::isFtpWork(kind) ? 2 : 0;
    req.folder = folder;
    req.pathNumber = pathNumber;
    req.offeredName = row.text;
    if (req.objectType == 1) {
        // A positive tableIndex means the name on disk is held in the names table; otherwise the
        // row's text is itself the disk name.
        req.sourcePath = join(folder, row.tableIndex > 0 ? nnWinName(a, row.tableIndex) : row.text);
    } else if (req.objectType == 2) {
        req.sourcePath = join(folder, row.tag.toString());
    } else {
        QString base = row.text, ext = extensionOf(row.type);
        if (row.tableIndex > 0) {
            base = nnWinName(a, row.tableIndex);
            ext = nnWinExtension(a, row.tableIndex);
        }
        // The dialog is offered the extension shown in the row, while sourcePath uses the one from
        // the names table. A row shown as "Отчёт" whose record holds "report" and "txt" is read
        // from report.txt.
        req.offeredExt = extensionOf(row.type);
        req.sourcePath = join(folder, base + (ext.isEmpty() ? QString() : u'.' + ext));
    }
    PanelCopy::InFolderAsk ask;
    // The lambda holds req by reference, so ask must not outlive this call. Name and extension are
    // passed by reference for the dialog to change.
    ask.name = [&req](QString &name, QString &ext) {
        return FileNameInput::InputFileNameAndExt(kPrompt, kCaption, req.sourcePath, name, ext, {});
    };
    ask.exists = [](const QString &path, const QString &name, const QString &ext) {
        return int(ShellNames::nnAskExists(path, 4, ext.isEmpty() ? name : name + u'.' + ext));
    };
    const PanelCopy::InFolderPlan plan = PanelCopy::planInFolder(req, ShellNames::panelTable(a), ask);
    m_form.unsetCursor();
    if (plan.action == PanelCopy::InFolderPlan::Action::Nothing)
        return;
    const bool replace = plan.action == PanelCopy::InFolderPlan::Action::Replace;
    // FOF_MULTIDESTFILES makes the target a full destination name for the source, not a folder to
    // copy into. Confirmation is switched off only when the plan is already a replacement.
    FileOperation fo(FileOperation::FO_COPY, {req.sourcePath}, {plan.target},
                     FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_NOCONFIRMMKDIR |
                         (replace ? FileOperation::FOF_NOCONFIRMATION : 0));
    const FileOperation::Result result = fileOps().run(fo);
    // The empty check is needed because all_of returns true for an empty list, which would count
    // as a finished copy.
    const bool done = result.ok() && !result.items.isEmpty() &&
                      std::all_of(result.items.begin(), result.items.end(), [](const FileOperation::ItemResult &r) {
                          return r.outcome == FileOperation::Outcome::Done;
                      });
    // A failure does not return here: the panel is still listed again below, so it shows whatever
    // the operation left on disk. After a replacement no name record is added and no links are
    // copied.
    if (!done) {
        const QString why = result.items.isEmpty() ? QString() : result.items.constFirst().message;
        Boxes::MsgBox(QStringLiteral("Копия объекта не создана") + (why.isEmpty() ? QString() : QStringLiteral(":\r\n") + why),
                      Boxes::vbCritical);
    } else if (!replace) {
        // Names and links follow the copy once it is on disk, never before.
        if (plan.record) {
            const NameRecord &r = *plan.record;
            ShellNames::nnAppendRecord(folder, r.WinName, r.WinExtension, r.NewName, r.NewExtension, r.IconType);
        }
        // Project links are copied only for a folder in panel 1 while Par_dir is empty, the same
        // condition the deletion uses for its project tree.
        if (isFolder && a == 1 && s.Par_dir.isEmpty())
            PanelCopy::copyProjectLinks(m_form.appPath(), req.sourcePath, plan.target, GetrProject(req.sourcePath),
                                        GetrProject(plan.target), IsInsArcPrj(), IsInsArcPrj());
    }
    relistAfterCopyInFolder(a, folder);
    if (!done)
        return;
    // The copy: the first row of the typed name and the source's kind (and, for a file, the
    // extension typed).
    const bool byKindOnly = isFolder || req.objectType == 2;
    // Rows are searched afresh after the relisting, and the item taken before it is no longer
    // used. If none matches, the selection stays as the relisting left it.
    for (Forms::ListItem *shown : lv->ListItems()) {
        if (shown->Text() != plan.typedName || shown->Icon() != kind)
            continue;
        if (!byKindOnly) {
            const QString type = extensionOf(PanelRows::subText(lv, shown, Panels::ColType));
            const QString ext = type.isEmpty() ? QString() : u'.' + type;
            // searchExt is compared with its leading dot and without regard to case: type "TXT"
            // becomes ".TXT" and matches ".txt". A file without an extension compares as an empty
            // string.
            if (ext.compare(plan.searchExt, Qt::CaseInsensitive) != 0)
                continue;
        }
        selectRow(lv, shown);
        break;
    }
}

// Panel 3 is navigated to the given folder; for the other panels the folder argument is not used.
void ShellPanels::relistAfterCopyInFolder(int index, const QString &folder)
{
    if (index == 3)
        Navigate3(folder, QString());
    else
        relistPanel(index);
    AntiThreeDots(index);
}

// A work is appended to the works file and the list read again; a plan or package is written to a
// new file and its row added by hand. Cancelling the dialog changes nothing.
void ShellPanels::copyWorkPlanPackage(const KeyCommandContext &c)
{
    Forms::ListView *lv = list(c.index);
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    if (!item)
        return;
    const QString kind = c.itemKind;
    // Works, plans and packages live in the view window's folder, whichever panel shows them.
    const QString view = state().DirPath;
    QString typed = item->Text(), ext;
    if (!FileNameInput::InputFileNameAndExt(kPrompt, kCaption, QString(), typed, ext, kind))
        return;
    if (kind == QLatin1String("Work")) {
        if (!QFileInfo::exists(WinPath::toNative(Works::fileOf(view))))
            return;
        // The row's tag is the work's number counted from 1, so tag 3 reads Works.at(2). A tag
        // that is not a number converts to 0 and raises the error.
        const int n = item->Tag().toInt();
        if (n < 1 || n > int(Works.size()))
            Vb::raise(Vb::errSubscriptOutOfRange);
        WorkEntry copy = Works.at(n - 1);
        copy.Name = typed;
        Works::WorksAppend(view, {copy});
        // Reading the file back brings Works up to date before the listing and before its size is
        // taken as the copy's number.
        Works::Works_read(view, Works);
        Navigate(view, QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
        FindTwoDots(1);
        Lvwscroll::instance().SetMaxColWidth(list(1));
        // Matching the tag as well as the name tells the copy from an older work of the same name:
        // if the list grew from 5 to 6, only the row tagged 6 is taken.
        const int last = int(Works.size());
        for (Forms::ListItem *shown : lv->ListItems())
            if (shown->Text() == typed && shown->Icon() == QLatin1String("Work") && shown->Tag().toInt() == last) {
                selectRow(lv, shown);
                break;
            }
        if (Forms::ListItem *current = lv->SelectedItem())
            current->setSelected(true);
        return;
    }
    const bool plan = kind == QLatin1String("Plans");
    QString source = cQuenta::instance().PathAndSlash(view) + item->Tag().toString();
    int start = 0;
    QString fileName;
    // Stays false when the build has no support for the chosen kind, so no row is added then.
    bool written = false;
    if (plan) {
#ifdef TOVREL_HAS_PLANS
        qint32 from = 0;
        fileName = SubPrj::FreePlanFileName(view, from);
        QString title = typed, target = join(view, fileName);
        written = SubPrj::ChangeSprjTitle(title, source, target);
#endif
    } else {
#ifdef TOVREL_HAS_PACKAGES
        fileName = Pkg::FreePackageFileName(view, start);
        QString copy = join(view, fileName);
        written = Pkg::WritePackageHeader(typed, source, false, copy, QString());
#endif
    }
    // Without package support nothing else uses start, and this keeps the compiler from warning.
    Q_UNUSED(start);
    if (written && QFileInfo::exists(WinPath::toNative(join(view, fileName)))) {
        // Sorting is off while the row is filled, and comes back once its tag and columns are set.
        lv->setSorted(false);
        Forms::ListItem *added = lv->ListItems().Add(0, QString(), typed, kind, kind);
        // The tag must hold the file name, since a later copy of this row builds its source path
        // from it.
        added->setTag(fileName);
        added->setSubItems(Panels::ColType, plan ? QStringLiteral(" Список задач")
                                                 : QStringLiteral(" Список Приложений для последовательного запуска"));
        added->setToolTipText(item->ToolTipText());
        selectRow(lv, added);
        lv->setSorted(true);
    }
    if (Forms::ListItem *current = lv->SelectedItem())
        current->setSelected(true);
}
