// "Переместить в проект ...": the selected objects of the active panel into another composite
// project. The disk moves first; display names, links, works and relatives follow only what
// really moved, and the letters and address-book objects are re-linked afterwards.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellFileOps.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/cQuenta.h"
#include "Quenta/windows/cSelectOption.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelMail.h"
#include "Tovrel/panels/PanelMove.h"
#include "Tovrel/panels/PanelMoveProject.h"
#include "Tovrel/panels/Works.h"

#if defined(TOVREL_HAS_PACKAGES)
#include "Tovrel/projects/PackageFile.h"
#endif
#if defined(TOVREL_HAS_PLANS)
#include "Tovrel/projects/plans/SubPrj.h"
#endif

#include <QFileInfo>
#include <algorithm>

namespace {

// QFileInfo::exists follows a symbolic link and is false when its target is gone. The second test
// counts such a link as present, so its name is not handed out as free and a link left behind at
// the source is noticed.
bool existsAny(const QString &winPath)
{
    const QFileInfo info(WinPath::toNative(winPath));
    return info.exists() || info.isSymLink();
}

#if !defined(TOVREL_HAS_PACKAGES) || !defined(TOVREL_HAS_PLANS)
// The next free "<stem>.dat" / "<stem><n>.dat" of the folder, n counting on from counter.
QString nextFree(const QString &folder, const QString &stem, int &counter)
{
    const QString base = cQuenta::instance().PathAndSlash(folder);
    // The plain name is tried on the first call alone. With package.dat present and counter 0, the
    // counter becomes 1 and "package1.dat" is returned if free, leaving 2 for the next call.
    if (counter <= 0) {
        counter = 1;
        if (!existsAny(base + stem + QStringLiteral(".dat")))
            return stem + QStringLiteral(".dat");
    }
    while (existsAny(base + stem + QString::number(counter) + QStringLiteral(".dat")))
        ++counter;
    // The counter moves past the returned name because that file does not exist yet while the
    // moves are being planned; testing the disk alone would give two objects the same name.
    return stem + QString::number(counter++) + QStringLiteral(".dat");
}
#endif

} // namespace

// Runs in two phases. Up to the disk move the target is chosen and the plan is made and checked,
// and each failure returns early. From the disk move on there is no return: later steps report
// their failures and the method carries on to the refresh, so the panel shows what was really
// moved.
void ShellPanels::mnuPopRemove_Click()
{
    // The panel index is held in a local, so the dialogs and moves below all work on the panel the
    // command was started from.
    const int a = m_form.Ind_listview;
    Forms::ListView *lv = list(a);
    if (!lv || lv->ListItems().Count() == 0)
        return;
    ShellState &s = state();
    cQuenta &q = cQuenta::instance();
    // The view window's project, none while it shows both roots (its folder model keeps its
    // last folder then): the tree is asked for first.
    const QString current = q.GetCurrentProjectFolder().isEmpty() ? QString() : s.DirPath;
    QString root;
    bool targetArc = false;
    if (!current.isEmpty()) {
        root = s.DirRoot;
        targetArc = IsInsArcPrj();
    } else {
        cSelectOption pick;
        pick.Imagelist = SmallImages(1);
        pick.Prompt = QStringLiteral("Куда переместить выделенные объекты?");
        pick.AddOption(QStringLiteral("В Проектное дерево"), QStringLiteral("Prj"));
        pick.AddOption(QStringLiteral("В Архива законченных проектов"), QStringLiteral("ArcPrj"));
        pick.Show(1, &m_form, float(m_form.Width() / 2 - m_form.Left()), float(m_form.Height() / 2 - m_form.Top()));
        // Value is the position of the chosen option counted from 1, so the order of the AddOption
        // calls matters: 2 means the archive.
        if (pick.Cancel || pick.Value < 1)
            return;
        targetArc = pick.Value == 2;
        root = targetArc ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
    }
    // Dir_parent is given a copy, so root stays as chosen for the browser whatever the call does
    // to its argument.
    QString rootCopy = root;
    const QString parent = q.Dir_parent(rootCopy);
    // The source and target keys are both taken relative to the parent of the root, which keeps
    // them comparable. Without a current project the source key stays empty.
    const QString sourceKey = current.isEmpty() ? QString() : q.Rel_Path(current, parent);

    OpenFolderDlg browser;
    browser.AppPath = m_form.appPath();
    browser.Root = root;
    browser.Path = sourceKey;
    browser.Title = QStringLiteral("Выбор Составного проекта");
    browser.Show();
    if (browser.Cancel || browser.Path.isEmpty())
        return;
    // The browser names the folder relative to its root's parent, or in full.
    QString targetFolder = browser.Path;
    // A drive letter or a leading double backslash marks a full path. With the parent "D:\Data",
    // the answer "Prj\A" becomes "D:\Data\Prj\A", while "E:\B" is left alone. The size test must
    // come first, as at(1) needs a second character.
    if (!(targetFolder.size() > 1 && targetFolder.at(1) == u':') && !targetFolder.startsWith(QStringLiteral("\\\\")))
        targetFolder = q.PathAndSlash(parent) + targetFolder;
    // Taken from the completed path, so both forms of the browser's answer lead to the same kind
    // of key.
    const QString targetKey = q.Rel_Path(targetFolder, parent);

    QList<PanelFileOp::Row> rows;
    for (Forms::ListItem *item : lv->ListItems())
        if (item->Selected())
            rows << PanelRows::rowOf(lv, item);
    const PanelFileOp::Place source{panelFolder(a), panel[size_t(a)].altFolders.value_or(QStringList())};
    // The counters live outside the function and are captured by reference, so several packages or
    // plans in one selection get different names.
    int packageCounter = 0, planCounter = 0;
    // A kind other than "Package" gets a plan name.
    auto freeName = [&](const QString &kind) -> QString {
        if (kind == QLatin1String("Package")) {
#if defined(TOVREL_HAS_PACKAGES)
            return Pkg::FreePackageFileName(targetFolder, packageCounter);
#else
            return nextFree(targetFolder, QStringLiteral("package"), packageCounter);
#endif
        }
#if defined(TOVREL_HAS_PLANS)
        return SubPrj::FreePlanFileName(targetFolder, planCounter);
#else
        return nextFree(targetFolder, QStringLiteral("subprj"), planCounter);
#endif
    };
    PanelMoveProject::Plan plan;
    try {
        plan = PanelMoveProject::plan(rows, source, targetFolder, ShellNames::panelTable(a), freeName);
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("mnuPopRemove_Click"), e.description());
        return;
    }
    Q_UNUSED(packageCounter);
    Q_UNUSED(planCounter);
    // Both the current project and the panel's own folder are passed, since the panel may show a
    // folder other than the project's.
    switch (PanelMoveProject::refusal(targetFolder, {current, source.folder}, plan.movedFolders)) {
    case PanelMoveProject::Refusal::SameProject:
        Boxes::MsgBox(QStringLiteral("Объекты уже находятся в проекте\r\n") + targetFolder, Boxes::vbExclamation);
        return;
    case PanelMoveProject::Refusal::IntoItself:
        Boxes::MsgBox(QStringLiteral("Папку нельзя переместить в саму себя:\r\n") + targetFolder, Boxes::vbExclamation);
        return;
    case PanelMoveProject::Refusal::None:
        break;
    }
    if (!QFileInfo(WinPath::toNative(targetFolder)).isDir()) {
        Boxes::MsgBox(QStringLiteral("Папка \r\n") + targetFolder + QStringLiteral("\r\nне найдена!"), Boxes::vbCritical);
        return;
    }

    // The disk first.
    FileOperation::Result moved;
    // A selection may hold nothing for the disk, such as works alone. Then the result stays empty
    // and the loop after it has nothing to go through.
    if (!plan.disk.isEmpty()) {
        // The sources and targets are parallel lists: FOF_MULTIDESTFILES pairs them by position,
        // so both must be filled in the same pass.
        QStringList from, to, folders;
        for (const PanelMoveProject::DiskMove &d : plan.disk) {
            from << d.source;
            to << d.target;
            if (d.folder)
                folders << d.source;
        }
        FileOperation fo(FileOperation::FO_MOVE, from, to, FileOperation::FOF_MULTIDESTFILES);
        moved = fileOps().run(fo, folders);
    }
    // Display names and folder links go with what arrived and left its place.
    for (const PanelMoveProject::DiskMove &d : plan.disk) {
        // Both tests are needed. An object that was copied but could not be removed from its old
        // place keeps its display name and links there.
        if (!PanelMove::arrived(moved, d.target) || existsAny(d.source))
            continue;
        // Table positions count from 1; a row without a display-name record falls outside the
        // range and has nothing to carry over.
        if (d.tableIndex >= 1 && d.tableIndex <= nnCount(a)) {
            const NameRecord r = nnGetRecord(a, d.tableIndex);
            // The old record is marked, not taken out, so the positions the plan holds for the
            // remaining objects still fit.
            nnSetSkipped(a, d.tableIndex, true);
            ShellNames::nnAppendRecord(targetFolder, r.WinName, r.WinExtension, r.NewName, r.NewExtension, r.IconType);
        }
        if (d.folder)
            followMovedFolder(d.source, d.target);
    }
    nnSavePanelTable(a, 0);

    // Works: into the target's work.lst first, out of the current one only then.
    if (!plan.works.isEmpty() && !current.isEmpty()) {
        // The entries are copied out first, because the member list is read anew below. The plan's
        // positions count from 1, hence the k - 1.
        WorkList works;
        for (int k : plan.works)
            if (k >= 1 && k <= Works.size())
                works << Works.at(k - 1);
        try {
            // Before "::" C++ looks up namespaces and types but not variables, so this is the
            // namespace although the class has a member of the same name. If the append raises an
            // error, nothing is deleted from the current project.
            Works::WorksAppend(targetFolder, works);
            for (const WorkEntry &w : works)
                PanelFileOp::deleteWork(current, w.Name, w.Path());
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("mnuPopRemove_Click"), e.description());
        }
        // Read again after an error too, as some of the works may already have been deleted by
        // then.
        Works::Works_read(current, Works);
    }
    if (!current.isEmpty())
        PanelMoveProject::moveRelatives(current, targetFolder, plan.relatives, s.prj);

    // A pack moves only while it is one of the current project's packs: with none there it is
    // passed over, one not among them is reported and left.
    if (!plan.packs.isEmpty()) {
        std::vector<PanelRow> own;
        PanelMail::PackRows(m_form.appPath(), GetrProject(current), IsInsArcPrj(), own);
        QList<qint32> found;
        for (qint32 pack : plan.packs) {
            if (own.empty())
                continue;
            // The tag of a pack row is compared as its number. With packs 3 and 7 selected and
            // just 3 among the project's rows, 7 is reported and 3 goes on.
            if (std::none_of(own.cbegin(), own.cend(), [pack](const PanelRow &r) { return r.tag.toInt() == pack; })) {
                Boxes::MsgBox(QStringLiteral("Ошибка: Пачка не найдена в базе"), Boxes::vbCritical);
                continue;
            }
            found << pack;
        }
        // The plan itself is narrowed, because relinkDatabaseObjects takes its packs from there.
        plan.packs = found;
    }
    // Each side is named by its key together with its archive flag, since the source and the
    // target may lie in different roots.
    const QStringList failed = PanelMoveProject::relinkDatabaseObjects(
        m_form.appPath(), plan, sourceKey, IsInsArcPrj(), panel[size_t(a)].packNumber, targetKey, targetArc);
    if (!failed.isEmpty())
        Boxes::MsgBox(QStringLiteral("Не перемещены в проект:\r\n") + failed.join(QStringLiteral("\r\n")),
                      Boxes::vbExclamation);
    // The refresh works on the current panel, so the index saved at the start is put back in case
    // the steps above changed it.
    m_form.Ind_listview = a;
    mnuPopRefresh_Click();
}
