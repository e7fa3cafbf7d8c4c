// Deleting the panels' selected objects, and the links kept in step afterwards.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Process/Process.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelDelete.h"
#include "Tovrel/archives/PanelDeleteArc.h"

#include <QFileInfo>
#include <QSet>

namespace {

// The wait pointer of the main window for one command.
struct WaitPointer {
    explicit WaitPointer(Form1 &f) : form(f) { form.setCursor(Qt::WaitCursor); }
    ~WaitPointer() { form.unsetCursor(); }
    Form1 &form;
};

bool programThere(const QString &program)
{
    if (program.trimmed().isEmpty())
        return false;
    if (QFileInfo(WinPath::toNative(program)).isFile())
        return true;
    return !Proc::runner().findExecutable(program).isEmpty();
}

} // namespace

void ShellPanels::connectDelete()
{
    // "Отправить в Корзину" of the "Проекты" menu, the toolbar and the context menu: an archive,
    // an FTP site or the cache deletes in its own way (F8 in the panel); any other panel, or none,
    // through the panels' deletion into the Trash.
    auto del = [this] {
        const int n = m_form.Ind_listview;
        if (n >= 1 && n <= 4 && (GetArcFlag(n) != 0 || panel[size_t(n)].ftpShown || panel[size_t(n)].ieCache)) {
            int key = 119, shift = 0;
            ListView1_KeyDown(n, key, shift);
            return;
        }
        int shift = 0;
        Del_fso(shift);
    };
    MenuCommands.insert(QStringLiteral("mnuProjDel"), del);
    PopMenu2Commands.insert(QStringLiteral("mnuPopDel"), del);
}

void ShellPanels::KeyDelete(const KeyCommandContext &c, int &Shift)
{
    if (Shift != 0 && Shift != 1 && Shift != 4)
        return;
    const int index = c.index;
    Forms::ListView *lv = list(index);
    if (!lv)
        return;
    // "." and ".." are never part of a deletion.
    if (lv->ListItems().Count() >= 2) {
        if (lv->ListItems().Item(1)->Text() == QLatin1String("."))
            lv->ListItems().Item(1)->setSelected(false);
        if (lv->ListItems().Item(2)->Text() == QLatin1String(".."))
            lv->ListItems().Item(2)->setSelected(false);
    }
    if (GetArcFlag(index) != 0) {
        deleteInArchive(index);
        return;
    }
    // The cache's entries and an FTP site's files are not objects of this deletion.
    if (panel[size_t(index)].ieCache || panel[size_t(index)].ftpShown)
        return;
    m_form.Ind_listview = index;
    Del_fso(Shift);
}

void ShellPanels::deleteInArchive(int index)
{
    Forms::ListView *lv = list(index);
    ArcFileTable &reader = archives().arcFO(index);
    const int kind = int(reader.aType());
    const ArchiverRecord &rec = archiverTable().record(kind);
    const bool rebuild = PanelDeleteArc::rebuilds(rec, kind);
    WaitPointer wait(m_form);
    for (const QString &program : rebuild ? QStringList{rec.PackPath, rec.UnPackPath} : QStringList{rec.PackPath})
        if (!programThere(program)) {
            m_form.unsetCursor();
            Boxes::MsgBox(QStringLiteral("Не найден файл \r\n") + program +
                              QStringLiteral(",\r\nнеобходимый для удаления файлов из архива"),
                          Boxes::vbCritical);
            return;
        }
    QList<PanelDeleteArc::Member> rows;
    for (Forms::ListItem *item : lv->ListItems())
        if (item->Selected())
            rows << PanelDeleteArc::Member{item->Icon(), item->Text(), PanelRows::subText(lv, item, 1)};
    // The archive is the file the panel read, never a file found by its name.
    const QString archive = reader.ArcFilePath();
    const QString inner = reader.aPath();
    QString error;
    PanelDeleteArc::Result result = PanelDeleteArc::Result::Nothing;
    try {
        if (rebuild) {
            result = PanelDeleteArc::rebuildCab(rec, archive, inner, rows, PanelArchives::tempFolder(),
                                                [this](const QString &text) {
                                                    SetStatusText(QStringLiteral("Status"), text);
                                                    Vb::DoEvents();
                                                },
                                                &error);
        } else {
            const QStringList members = PanelDeleteArc::memberPaths(rows, inner, reader);
            result = PanelDeleteArc::deleteMembers(rec, kind, archive, members, &error);
        }
    } catch (const Vb::VbError &e) {
        result = PanelDeleteArc::Result::Refused;
        error = e.description();
    }
    switch (result) {
    case PanelDeleteArc::Result::Nothing:
        return;
    case PanelDeleteArc::Result::Refused:
        Boxes::MsgBox(error.isEmpty() ? QStringLiteral("Недопустимое имя в архиве") : error, Boxes::vbCritical);
        return;
    case PanelDeleteArc::Result::Failed:
        Boxes::MsgBox(QStringLiteral("Файлы не удалены из архива:\r\n") + error, Boxes::vbCritical);
        break;
    case PanelDeleteArc::Result::Done:
        break;
    }
    Vb::DoEvents();
    Progressbar_Resize();
    // The archive read again, its folder listed again.
    archives().OpenArchiveFile(index, archive, reader.Ftitle(), inner);
    if (Forms::ListItem *current = lv->SelectedItem())
        current->setSelected(true);
}

void ShellPanels::Del_fso(int &Shift)
{
    const int index = m_form.Ind_listview;
    Forms::ListView *lv = list(index);
    if (index == 0 || !lv) {
        Boxes::MsgBox(QStringLiteral("Выберите объекты для удаления!"));
        return;
    }
    WaitPointer wait(m_form);
    ShellState &s = state();
    PanelState &ps = panel[size_t(index)];
    if (!ps.altFolders)
        ps.altFolders = QStringList();

    // A saved page takes its companion folder with it (the row's selection is left as it is,
    // so a No changes nothing).
    QSet<Forms::ListItem *> members;
    for (Forms::ListItem *item : lv->ListItems()) {
        if (!item->Selected())
            continue;
        members.insert(item);
        if (PanelDelete::kindOf(item->Icon()) != PanelDelete::Kind::File)
            continue;
        QString name = item->Text();
        const int t = PanelRows::numberOf(PanelRows::subText(lv, item, Panels::ColNewName));
        if (t >= 1 && t <= nnCount(index))
            name = nnWinName(index, t);
        for (Forms::ListItem *other : lv->ListItems())
            if (other->Text() == name + QStringLiteral(".files") && PanelRows::isFolderKind(other->Icon()))
                members.insert(other);
    }

    PanelDelete::Request r;
    for (Forms::ListItem *item : lv->ListItems())
        if (members.contains(item))
            r.rows << PanelDelete::Selected{item->Index(), PanelRows::rowOf(lv, item)};
    r.shift = Shift;
    r.inProjectTree = index == 1 && s.Par_dir.isEmpty();
    r.place = {panelFolder(index), *ps.altFolders};
    r.table = &ShellNames::panelTable(index);
    r.works = &Works;
    r.relatives = &RelativesList;
    r.projectsRoot = s.prj;
    r.archiveRoot = s.ArcPrj;
    r.inArchive = IsInsArcPrj();
    r.currentKey = GetrProject(cQuenta::instance().GetCurrentProjectFolder());
    r.packNumber = ps.packNumber;
    r.appPath = m_form.appPath();
    r.status = [this](const QString &text) { SetStatusText(QStringLiteral("Status"), text); };

    PanelDelete::Outcome out;
    try {
        const std::unique_ptr<PanelDelete::Databases> db = PanelDelete::libraryDatabases(m_form.appPath());
        dbDisconnect();
        out = PanelDelete::run(r, *db);
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле DelSelectedItems \r\n") + QString::number(e.number()) + u' ' +
                          e.description(),
                      Boxes::vbCritical);
    }
    if (out.declined)
        return;
    // The view window's project folder lists its works (and relatives) again with the rest.
    if (out.code == 0 && r.inProjectTree && ps.packNumber == 0)
        SetStatusText(QStringLiteral("Status"), QStringLiteral("Рабочие каталоги - обновление"));
    // The panel is listed again from the disk, so every row left keeps its own record.
    relistPanel(index);
    Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
    Lvwscroll::instance().SetMaxColWidth(lv);
    // A run stopped by a protected file is not reported as done.
    if (out.code == 0)
        SetStatusText(QStringLiteral("Status"), QStringLiteral("Удаление завершено"));
}
