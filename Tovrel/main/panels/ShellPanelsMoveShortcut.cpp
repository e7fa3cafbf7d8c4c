// Shortcuts of panel objects: F11 into the other main panel, the link project of the context
// menu, and the copy into the application cache or the right panel's list.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellFileOps.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/VersionInfo.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelMove.h"
#include "Tovrel/panels/PanelShortcut.h"
#include "Tovrel/panels/Works.h"

#include <QDir>

using PanelMove::joinPath;
using PanelShortcut::Make;
using PanelShortcut::Written;

namespace {

bool cancelled(const QVariantMap &answer)
{
    return answer.isEmpty() || answer.value(QStringLiteral("CancelFlag"), true).toBool();
}

// The names of a row: on disk (through the panel's display-name table) and as shown.
struct RowNames {
    QString diskName, diskExt, shown;
};

RowNames rowNames(const PanelFileOp::Row &row, const NameTable &table)
{
    RowNames n;
    if (row.tableIndex >= 1) {
        if (row.tableIndex > table.size())
            Vb::raise(Vb::errSubscriptOutOfRange);
        n.diskName = table.at(row.tableIndex - 1).WinName;
        n.diskExt = table.at(row.tableIndex - 1).WinExtension;
        n.shown = row.text;
    } else {
        n.diskName = n.shown = row.text;
        if (!row.type.startsWith(Panels::kNoExtension, Qt::CaseInsensitive))
            n.diskExt = row.type;
    }
    return n;
}

QString withExtension(const QString &name, const QString &ext)
{
    return ext.isEmpty() ? name : name + u'.' + ext;
}

} // namespace

QString ShellPanels::rowFolder(int index, int altNumber) const
{
    const PanelState &ps = panel[size_t(index)];
    if (altNumber < 1)
        return panelFolder(index);
    if (!ps.altPath.isEmpty())
        return ps.altPath;
    return ps.altFolders.value_or(QStringList()).value(altNumber - 1);
}

// ---- F11 -----------------------------------------------------------------------------------------

// One F11: the rows of panel `a` made shortcuts (or works) in panel `t`, and what the name
// dialogs and the rows done so far leave for the next row.
struct ShellPanels::ShortcutRun {
    ShellPanels &p;
    const int a, t;
    PanelState &ps;
    ShellState &s;
    const QString sourceFolder, targetFolder;
    const int targetNumber;
    Forms::ListView *const lv;
    // The focused row, taken before the rows are deselected one by one.
    Forms::ListItem *focused = nullptr;
    bool error = false, handled = false, autoNames = false, works = false;
    qint32 searchAt = 0;
    // The icon of the shortcut being made, and what the last name dialog left (its IcFile and
    // IconIndex keep their values after it closes).
    QString icFile, dialogIcFile;
    int iconIndex = 0, dialogIconIndex = 0;

    // Cancel in a dialog: every row deselected, the focused one selected again, nothing listed.
    void cancelAll()
    {
        for (Forms::ListItem *item : lv->ListItems())
            item->setSelected(false);
        p.m_form.unsetCursor();
        if (focused)
            focused->setSelected(true);
    }

    // The display name of a shell link whose file name differs from the typed name.
    void linkName(const QString &safe, const QString &typed)
    {
        if (typed == safe)
            return;
        QString nn, ne;
        qint32 at = searchAt;
        if (p.nnFindNewName(t, safe, QStringLiteral("lnk"), targetNumber, 0, nn, ne, at)) {
            searchAt = at;
            p.nnSetNewName(t, at, typed);
            p.nnSavePanelTable(t, targetNumber);
        } else {
            ShellNames::nnAppendRecord(targetFolder, safe, QStringLiteral("lnk"), typed, QStringLiteral("lnk"), 0);
        }
    }

    void link(const QString &typed, const QString &target, const QString &workDir, const QString &comment)
    {
        const QString safe = PanelShortcut::safeName(typed);
        if (safe.isEmpty()) {
            error = true;
            return;
        }
        // A shortcut of that name there already is replaced.
        switch (PanelShortcut::writeLink(joinPath(targetFolder, safe + QStringLiteral(".lnk")), target, workDir, icFile,
                                         iconIndex, comment, true)) {
        case Written::Done:
            linkName(safe, typed);
            break;
        case Written::Failed:
            error = true;
            break;
        case Written::Exists:
            break;
        }
    }

    bool askName(const QString &proposed, const QString &comments, const QString &icon, bool folder,
                 QVariantMap &answer)
    {
        answer = Boxes::Dialog(QStringLiteral("frmCreateLnkMode"),
                               {{QStringLiteral("Caption"), QStringLiteral("Ввод имени ярлыка")},
                                {QStringLiteral("lblPrompt1"), QStringLiteral("Введите имя ярлыка")},
                                {QStringLiteral("Text1"), proposed},
                                {QStringLiteral("txtComments"), comments},
                                {QStringLiteral("Folder"), folder},
                                {QStringLiteral("IcFile"), icon},
                                {QStringLiteral("IconIndex"), 0},
                                {QStringLiteral("OptionsEnabled"), a == 4},
                                {QStringLiteral("optWork"), a == 4}});
        if (cancelled(answer))
            return false;
        autoNames = answer.value(QStringLiteral("OptAuto")).toBool();
        icFile = dialogIcFile = answer.value(QStringLiteral("IcFile")).toString();
        iconIndex = dialogIconIndex = answer.value(QStringLiteral("IconIndex")).toInt();
        works = a == 4 && answer.value(QStringLiteral("optWork")).toBool();
        return true;
    }

    // A folder row: a shortcut to it, or a work of it in the works list. False when cancelled.
    bool folderRow(const RowNames &n, const QString &itemFolder, int altNumber)
    {
        if (a != 4)
            works = false;
        QString typed = n.shown, comment;
        bool named = false;
        QVariantMap answer;
        if (autoNames) {
            icFile.clear();
            iconIndex = 0;
        } else if (!works) {
            if (!askName(n.shown, QString(), QString(), true, answer)) {
                cancelAll();
                return false;
            }
            typed = answer.value(QStringLiteral("Text1")).toString();
            comment = answer.value(QStringLiteral("txtComments")).toString();
            named = true;
        }
        if (!works) {
            link(typed, joinPath(itemFolder, n.diskName), QString(), comment);
        } else if (!appendWork(named ? typed : n.shown, n, itemFolder, altNumber)) {
            cancelAll();
            return false;
        }
        p.m_form.unsetCursor();
        return true;
    }

    // The work of a folder row, through the work properties dialog unless named automatically.
    // False when that dialog is cancelled.
    bool appendWork(const QString &name, const RowNames &n, const QString &itemFolder, int altNumber)
    {
        WorkEntry w = PanelShortcut::autoWork(name, itemFolder, n.diskName,
                                              PanelShortcut::workFolders(ps.altFolders, ps.altPath, altNumber,
                                                                         autoNames));
        if (!autoNames) {
            const QVariantMap wp = Boxes::Dialog(QStringLiteral("frmWorkProp"),
                                                 {{QStringLiteral("eFlag"), true},
                                                  {QStringLiteral("txtName"), w.Name},
                                                  {QStringLiteral("LvwPath"), w.Paths},
                                                  {QStringLiteral("Template"), w.Template},
                                                  {QStringLiteral("chkChild"), true},
                                                  {QStringLiteral("chkInChild"), true}});
            if (wp.isEmpty() || wp.value(QStringLiteral("cFlag"), true).toBool())
                return false;
            QString typed = wp.value(QStringLiteral("txtName")).toString();
            w.Name = ShellHelpers::SeparatorsToBlanks(typed);
            w.Paths = wp.value(QStringLiteral("LvwPath")).toStringList();
            w.Template = wp.value(QStringLiteral("Template"), QStringLiteral("*.*")).toString();
            w.AddTemplate = wp.value(QStringLiteral("LvwTemplates2")).toString();
            w.ShowSubFolders = wp.value(QStringLiteral("chkChild")).toBool();
            w.TemplateInSubFolders = wp.value(QStringLiteral("chkInChild")).toBool();
        }
        if (w.Paths.isEmpty() || w.Name.isEmpty()) {
            error = true;
            return true;
        }
        try {
            Works::WorksAppend(s.DirPath, {w});
            Works::Works_read(s.DirPath, p.Works);
        } catch (const Vb::VbError &) {
            error = true;
        }
        return true;
    }

    // A file row: a shortcut to it, or an Internet shortcut for a web document. False when cancelled.
    bool fileRow(const RowNames &n, const QString &itemFolder, Make make)
    {
        const QString full = joinPath(itemFolder, withExtension(n.diskName, n.diskExt));
        QString typed = PanelShortcut::proposedName(full, n.shown), comment;
        // A file named without asking takes the icon the last name dialog left.
        if (autoNames) {
            icFile = dialogIcFile;
            iconIndex = dialogIconIndex;
        } else {
            QVariantMap answer;
            if (!askName(typed, VersionInfo::GetFileComments(full), full, false, answer)) {
                cancelAll();
                return false;
            }
            typed = answer.value(QStringLiteral("Text1")).toString();
            comment = answer.value(QStringLiteral("txtComments")).toString();
        }
        if (make == Make::WebDocument)
            urlShortcut(typed, full);
        else
            link(typed, full, sourceFolder, comment);
        return true;
    }

    // The ".url" file of a web document, under a name asked for while the file exists.
    void urlShortcut(const QString &typed, const QString &full)
    {
        const QString safe = PanelShortcut::safeName(typed);
        QString file = joinPath(targetFolder, safe + QStringLiteral(".url"));
        // An Internet shortcut is never written over an existing file.
        while (!safe.isEmpty() && QFileInfo::exists(WinPath::toNative(file))) {
            file = Boxes::InputBox(QStringLiteral("Файл ") + file +
                                       QStringLiteral(" уже существует. Введите новое имя файла "),
                                   QStringLiteral("Создание ярлыка для HTML - документа"), file);
            if (file.isEmpty())
                break;
            // A name without its folder stays in the folder that receives the shortcuts.
            if (QDir::isRelativePath(WinPath::toNative(file)))
                file = joinPath(targetFolder, file);
        }
        if (safe.isEmpty()) {
            error = true;
        } else if (!file.isEmpty()) {
            if (!PanelShortcut::writeUrlFile(file, full)) {
                error = true;
            } else {
                // The record names the file as it was written.
                QString base = file.mid(file.lastIndexOf(u'\\') + 1);
                base = base.left(base.lastIndexOf(u'.'));
                if (typed != base)
                    ShellNames::nnAppendRecord(targetFolder, base, QStringLiteral("url"), typed,
                                               QStringLiteral("url"), 0);
            }
        }
    }

    // Every selected row in turn; false when a dialog was cancelled.
    bool rows()
    {
        const int count = lv->ListItems().Count();
        for (int i = 1; i <= count; ++i) {
            Forms::ListItem *item = lv->ListItems().Item(i);
            if (!item->Selected())
                continue;
            const PanelFileOp::Row row = PanelRows::rowOf(lv, item);
            const RowNames n = rowNames(row, ShellNames::panelTable(a));
            const QString itemFolder = row.altNumber < 1 ? sourceFolder : p.rowFolder(a, row.altNumber);
            const Make make = PanelShortcut::makeOf(row.kind, n.diskExt);
            if (make == Make::Skip) {
                item->setSelected(false);
                continue;
            }
            handled = true;
            if (make == Make::Folder ? !folderRow(n, itemFolder, row.altNumber) : !fileRow(n, itemFolder, make))
                return false;
            item->setSelected(false);
        }
        return true;
    }
};

void ShellPanels::KeyShortcuts(const KeyCommandContext &c)
{
    const int a = c.index;
    if (a < 1 || a > 4)
        return;
    PanelState &ps = panel[size_t(a)];
    // The web browser's cache makes no shortcuts here.
    if (ps.ieCache || ps.packNumber > 0 || (a != 1 && a != 4))
        return;
    ShellState &s = state();
    const int t = a == 1 ? 4 : 1;
    const QString sourceFolder = a == 1 ? s.Path1 : s.Path4;
    int targetNumber = 0;
    const QString targetFolder =
        PanelShortcut::targetFolder(t == 4 ? s.Path4 : s.Path1, panel[size_t(t)].altFolders, &targetNumber);
    if (GetArcFlag(a) == -1 || !m_form.Frame2()->isVisibleTo(&m_form))
        return;
    Forms::ListView *lv = list(a);
    if (!lv)
        return;
    if (targetFolder.isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Папка панели №") + QString::number(t) + QStringLiteral(" не существует!"),
                      Boxes::vbExclamation);
        return;
    }

    ShortcutRun run{*this, a, t, ps, s, sourceFolder, targetFolder, targetNumber, lv};
    m_form.setCursor(Qt::WaitCursor);
    run.focused = lv->SelectedItem();
    if (!run.rows())
        return;
    m_form.unsetCursor();
    if (run.error)
        Boxes::MsgBox(QStringLiteral("При создании ярлыков возникали ошибки"), Boxes::vbCritical);
    if (!run.handled) {
        if (run.focused)
            run.focused->setSelected(true);
        return;
    }
    PanelState &tp = panel[size_t(t)];
    if (t == 4)
        Navigate(s.Path4, s.Template4, 4, 0, tp.altPath, tp.altFolders);
    else
        Navigate(s.Path1, s.Template, 1, int(Vb::Val(s.WN)) + 1, tp.altPath, tp.altFolders);
    FindTwoDots(t);
    Lvwscroll::instance().SetMaxColWidth(list(t));
}

// ---- the context menu's link project and copy into the cache or the list ---------------------------

void ShellPanels::mnuPopCreateLink_Click()
{
    const int a = m_form.Ind_listview;
    if (a < 1 || a > 4)
        return;
    const ShellState &s = state();
    if ((a == 1 && s.Par_dir.isEmpty()) || GetArcFlag(a) == -1)
        return;
    Forms::ListView *lv = list(a);
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    if (!item || lv->ListItems().Count() == 0)
        return;
    const PanelFileOp::Row row = PanelRows::rowOf(lv, item);
    const QString kind = row.kind;
    if (kind == QLatin1String("Work") || kind == QLatin1String("Plans") || kind == QLatin1String("DirUp") ||
        kind == QLatin1String("Root"))
        return;
    const RowNames n = rowNames(row, ShellNames::panelTable(a));
    const QString folder = rowFolder(a, row.altNumber);
    const bool isFolderRow = PanelFileOp::isFolderKind(kind);
    const QString target = joinPath(folder, isFolderRow ? n.diskName : withExtension(n.diskName, n.diskExt));
    const QString workDir = isFolderRow ? QString() : panelFolder(a);
    const QString typed =
        Boxes::InputBox(QStringLiteral("Ведите имя проекта"), QStringLiteral("Создание простого проекта-ссылки"), row.text);
    if (typed.isEmpty())
        return;
    const QString safe = PanelShortcut::safeName(typed);
    m_form.setCursor(Qt::WaitCursor);
    const Written w = safe.isEmpty() ? Written::Failed
                                     : PanelShortcut::writeLink(joinPath(s.DirPath, safe + QStringLiteral(".lnk")), target,
                                                                workDir, QString(), 0, row.text, true);
    m_form.unsetCursor();
    if (w == Written::Failed) {
        Boxes::MsgBox(QStringLiteral("При создании ярлыка произошла ошибка"), Boxes::vbCritical);
        return;
    }
    if (w == Written::Done && s.Par_dir.isEmpty())
        Navigate(s.DirPath, s.Template, 1, 0, QString(), std::nullopt);
}

void ShellPanels::mnuPopCopyCacheApp_Click()
{
    const int a = m_form.Ind_listview;
    // The item reads "Добавить в Список Правой панели" on the cache panel and "Добавить в Кэш"
    // on panels 2 and 4.
    if (a != 2 && a != 3 && a != 4)
        return;
    Forms::ListView *lv = list(a);
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    if (!item)
        return;
    const PanelFileOp::Row row = PanelRows::rowOf(lv, item);
    RowNames n = rowNames(row, ShellNames::panelTable(a));
    if (row.kind == QLatin1String("Work"))
        n.diskExt.clear();
    const QString fileName = withExtension(n.diskName, n.diskExt);
    const QString source = joinPath(rowFolder(a, row.altNumber), fileName);
    ShellState &s = state();
    const bool toList = a == 3;
    const QString folder = toList ? s.Path4 : joinPath(s.Path1, QStringLiteral("Cache"));
    if (!toList)
        QDir().mkpath(WinPath::toNative(folder));
    // A file of that name there already is replaced.
    const QString targetFile = joinPath(folder, fileName);
    FileOperation fo(FileOperation::FO_COPY, {source}, {targetFile},
                     FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_NOCONFIRMATION |
                         FileOperation::FOF_NOCONFIRMMKDIR);
    const FileOperation::Result result = fileOps().run(fo);
    if (!result.ok() || result.items.isEmpty() || result.items.first().outcome != FileOperation::Outcome::Done)
        Boxes::MsgBox(QStringLiteral("Не удалось скопировать ") + source + QStringLiteral("\r\nв ") + folder +
                          (result.items.isEmpty() ? QString() : QStringLiteral("\r\n") + result.items.first().message),
                      Boxes::vbExclamation);
    if (toList)
        Navigate(s.Path4, s.Template4, 4, 0, panel[4].altPath, std::nullopt);
    else
        Navigate3(folder, QString());
}
