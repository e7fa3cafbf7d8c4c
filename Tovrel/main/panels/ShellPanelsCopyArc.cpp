// F5 out of an archive into a folder and from a folder into an archive. Every run has scratch
// folders of its own; the archive is changed only by replacing it whole with an updated copy
// that holds every object asked for.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellFileOps.h"
#include "Tovrel/main/panels/ShellPanelsCopy.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include "Druve/ArcFileTable.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Process/Process.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/archives/windows/ArcPacker.h"
#include "Tovrel/archives/ArchiverCommand.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/archives/SafeExtraction.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/PanelCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>

namespace {

QString join(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

bool exists(const QString &winPath)
{
    const QFileInfo info(WinPath::toNative(winPath));
    return info.exists() || info.isSymLink();
}

// A scratch folder of one run inside the program folder's Temp.
std::unique_ptr<QTemporaryDir> scratch(PanelArchives &archives, const QString &stem)
{
    const QString temp = WinPath::toNative(archives.tempFolder());
    if (!QDir().mkpath(temp))
        return {};
    auto dir = std::make_unique<QTemporaryDir>(temp + u'/' + stem + QStringLiteral("-XXXXXX"));
    if (!dir->isValid())
        return {};
    return dir;
}

QString listed(const QStringList &names)
{
    return names.mid(0, 20).join(QStringLiteral("\r\n")) + (names.size() > 20 ? QStringLiteral("\r\n...") : QString());
}

void missingProgram(const QString &program, const char *what)
{
    Boxes::MsgBox(QStringLiteral("Не найден файл ") + u'\n' + program + u',' + u'\n' + QString::fromUtf8(what),
                  Boxes::vbCritical);
}

} // namespace

void ShellPanels::copyOutOfArchive(const KeyCommandContext &c)
{
    PanelArchives &arcs = archives();
    ArcFileTable &o = arcs.arcFO(c.index);
    const int kind = ArchiverTable::kindOfExtension(ArcFileTable::ExtFromArctype(o.aType()));
    if (kind < 0)
        return;
    const ArchiverRecord &rec = archiverTable().record(kind);
    if (rec.UnPackPath.trimmed().isEmpty() || Proc::resolveProgram(rec.UnPackPath).isEmpty()) {
        missingProgram(rec.UnPackPath, "необходимый для распаковки архива");
        return;
    }
    const QString target = c.targetFolder;
    if (target.isEmpty() || !QFileInfo(WinPath::toNative(target)).isDir())
        return;
    Forms::ListView *lv = list(c.index);
    // The row the user is on, selected again once the members are copied.
    const int noted = lv->SelectedItem() ? lv->SelectedItem()->Index() : 0;
    QList<PanelCopy::ArcRow> rows;
    for (Forms::ListItem *item : lv->ListItems()) {
        if (!item->Selected())
            continue;
        const QString k = item->Icon();
        rows << PanelCopy::ArcRow{k, item->Text(), PanelRows::subText(lv, item, Panels::ColType)};
        if (k != QLatin1String("DirUp") && k != QLatin1String("Root"))
            item->setSelected(false);
    }
    const PanelCopy::OutPlan plan = PanelCopy::planOut(rows, o.aPath(), PanelCopy::directoryOf(o), kind == 3);
    if (!plan.refused.isEmpty())
        Boxes::MsgBox(QStringLiteral("Не скопированы объекты архива с недопустимыми путями:\r\n") + listed(plan.refused),
                      Boxes::vbExclamation);
    if (plan.tops.isEmpty() || (plan.members.isEmpty() && !plan.whole))
        return;

    const std::unique_ptr<QTemporaryDir> work = scratch(arcs, QStringLiteral("Copy"));
    if (!work) {
        Boxes::MsgBox(QStringLiteral("Не удалось создать временную папку в ") + arcs.tempFolder(), Boxes::vbCritical);
        return;
    }
    const QString stage = WinPath::fromNative(work->path());
    // The stages the status bar names: a cabinet through the program folder's cabarc.exe says
    // that it goes through the scratch folder; selected files of any other archive come out as
    // one step.
    const bool folders = std::any_of(rows.cbegin(), rows.cend(), [](const PanelCopy::ArcRow &r) {
        return r.kind == QLatin1String("CloseFold") || r.kind == QLatin1String("CloseFoldHidden");
    });
    const bool cabarc = kind == 3 && rec.UnPackPath.compare(cQuenta::instance().PathAndSlash(m_form.appPath()) +
                                                                QStringLiteral("cabarc.exe"),
                                                            Qt::CaseInsensitive) == 0;
    SetStatusText(QStringLiteral("Status"), !cabarc ? QStringLiteral("Распаковка архива")
                                            : folders ? QStringLiteral("Полная распаковка архива")
                                                      : QStringLiteral("Частичная распаковка архива во временный каталог"));
    m_form.setCursor(Qt::WaitCursor);
    bool ok = false;
    try {
        ArchiverCommand command = ArchiverCommand::extract(rec, true, o.ArcFilePath(),
                                                           plan.whole ? QStringList() : plan.members, stage,
                                                           Proc::SW_SHOWNOACTIVATE);
        command.successCodes = ArchiverCommand::successCodesOf(kind);
        ok = SafeExtraction::run(command, stage, [] { return ProgramEnd::requested(); });
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("ListView1_KeyDown"), e.description());
    }
    m_form.unsetCursor();
    if (!ok) {
        Boxes::MsgBox(QStringLiteral("При распаковке архива произошла ошибка. Объекты не скопированы."), Boxes::vbCritical);
        return;
    }
    QStringList sources, targets, tops;
    for (const QString &top : plan.tops) {
        const QString staged = join(stage, top);
        if (!exists(staged))
            continue;
        sources << staged;
        targets << join(target, cQuenta::instance().FileTitle(top));
        tops << top;
    }
    if (folders)
        SetStatusText(QStringLiteral("Status"), QStringLiteral("Перемещение файлов из временного каталога"));
    else if (cabarc)
        SetStatusText(QStringLiteral("Status"), QStringLiteral("Перемещение копируемых файлов"));
    // What the target folder holds under those names is replaced without a question.
    FileOperation fo(FileOperation::FO_MOVE, sources, targets,
                     FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_ALLOWUNDO | FileOperation::FOF_NOCONFIRMATION);
    const FileOperation::Result result = fileOps().run(fo);
    if (cabarc) {
        SetStatusText(QStringLiteral("Status"), QStringLiteral("Удаление временного каталога"));
        work->remove();
    }
    // What the engine reports done, and only that, is copied.
    for (const FileOperation::ItemResult &r : result.items)
        if (r.outcome == FileOperation::Outcome::Done)
            if (const int at = sources.indexOf(r.source); at >= 0)
                CopiedMembers << tops.at(at);
    CopiedMembers.removeDuplicates();
    Vb::DoEvents();
    if (c.targetPanel == 1 || c.targetPanel == 4) {
        relistPanel(c.targetPanel);
        FindTwoDots(c.targetPanel);
        Lvwscroll::instance().SetMaxColWidth(list(c.targetPanel));
    }
    CopyRun::reselect(lv, noted);
}

void ShellPanels::copyIntoArchive(const KeyCommandContext &c)
{
    const int t = c.targetPanel;
    PanelArchives &arcs = archives();
    ArcFileTable &o = arcs.arcFO(t);
    const int kind = ArchiverTable::kindOfExtension(ArcFileTable::ExtFromArctype(o.aType()));
    const ArchiverRecord empty;
    const ArchiverRecord &rec = kind >= 0 ? archiverTable().record(kind) : empty;
    if (rec.PackPath.trimmed().isEmpty() || Proc::resolveProgram(rec.PackPath).isEmpty()) {
        missingProgram(rec.PackPath, "необходимый для обновления архива");
        return;
    }
    // The archive's own file, never the name it is shown under.
    const QString archive = o.ArcFilePath();
    const QString aPath = o.aPath();
    const QString title = o.Ftitle();
    const bool rebuild = kind == 3 && rec.DelKey.trimmed().isEmpty();

    Forms::ListView *lv = list(c.index);
    QList<PanelFileOp::Row> rows;
    for (Forms::ListItem *item : lv->ListItems()) {
        if (!item->Selected())
            continue;
        rows << PanelRows::rowOf(lv, item);
        item->setSelected(false);
    }
    const PanelState &ps = panel[size_t(c.index)];
    const PanelFileOp::Place place{panelFolder(c.index), ps.altFolders.value_or(QStringList())};
    PanelCopy::PackPlan plan;
    try {
        plan = PanelCopy::planIn(rows, place, ps.altPath, ShellNames::panelTable(c.index), aPath);
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("ListView1_KeyDown"), e.description());
        return;
    }
    if (plan.items.isEmpty())
        return;

    auto fail = [](const QString &why) {
        Boxes::MsgBox(QStringLiteral("При обновлении архива произошла ошибка. Архив и исходные объекты оставлены "
                                     "без изменений.") +
                          (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why),
                      Boxes::vbCritical);
    };
    const std::unique_ptr<QTemporaryDir> work = scratch(arcs, QStringLiteral("Pack"));
    // The updated archive is made beside the old one, so it replaces it in one rename.
    const QString archiveFolder = QFileInfo(WinPath::toNative(archive)).absolutePath();
    QTemporaryDir beside(archiveFolder + QStringLiteral("/.tovrel-pack-XXXXXX"));
    if (!work || !beside.isValid()) {
        fail(QStringLiteral("Не удалось создать временную папку."));
        return;
    }
    const QString stage = WinPath::fromNative(work->path()) + QStringLiteral("\\stage");
    const QString fileName = QFileInfo(WinPath::toNative(archive)).fileName();
    const QString updated = WinPath::fromNative(beside.path()) + u'\\' + fileName;
    m_form.setCursor(Qt::WaitCursor);
    struct Pointer {
        Form1 &f;
        ~Pointer() { f.unsetCursor(); }
    } pointer{m_form};

    // For a cabinet that cannot take members in place, the old members go first and the new
    // objects over them.
    if (rebuild) {
        const QList<PanelCopy::Member> old = PanelCopy::directoryOf(o);
        if (!std::all_of(old.begin(), old.end(), [](const PanelCopy::Member &m) { return PanelCopy::staysInside(m.path); })) {
            fail(QStringLiteral("Архив содержит объекты с недопустимыми путями."));
            return;
        }
        SetStatusText(QStringLiteral("Status"), QStringLiteral("Полная распаковка архива"));
        ArchiverCommand extract = ArchiverCommand::extract(rec, true, archive, {}, stage, Proc::SW_SHOWNOACTIVATE);
        extract.successCodes = ArchiverCommand::successCodesOf(kind);
        if (!SafeExtraction::run(extract, stage, [] { return ProgramEnd::requested(); })) {
            fail(QStringLiteral("Архив не распакован."));
            return;
        }
    }
    // The objects in the layout they take inside the archive.
    QStringList from, to;
    for (const PanelCopy::PackItem &item : plan.items)
        for (const QString &s : item.sources) {
            from << s;
            to << join(stage, item.entry);
        }
    FileOperation copy(FileOperation::FO_COPY, from, to,
                       FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_NOCONFIRMMKDIR |
                           FileOperation::FOF_NOCONFIRMATION);
    const FileOperation::Result staged = fileOps().run(copy);
    if (staged.aborted || staged.code == 1223)
        return;
    QStringList entries, expected;
    QList<const PanelCopy::PackItem *> packed;
    for (const PanelCopy::PackItem &item : plan.items) {
        if (!exists(join(stage, item.entry)))
            continue;
        packed << &item;
        if (item.folder)
            ArcPacker::Concat_rel(item.entry, stage, expected);
        else
            expected << item.entry;
    }
    if (packed.isEmpty()) {
        fail(QStringLiteral("Объекты не скопированы во временную папку."));
        return;
    }
    // Folders that hold nothing give the archive nothing to take: there is nothing to pack.
    if (expected.isEmpty())
        return;
    if (rebuild) {
        for (const QFileInfo &fi : QDir(WinPath::toNative(stage)).entryInfoList(
                 QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name))
            if (fi.isDir() && !fi.isSymLink())
                ArcPacker::Concat_rel(fi.fileName(), stage, entries);
            else if (fi.isFile())
                entries << fi.fileName();
    } else {
        entries = expected;
        if (!QFile::copy(WinPath::toNative(archive), WinPath::toNative(updated))) {
            fail(QStringLiteral("Архив не скопирован во временную папку."));
            return;
        }
    }
    SetStatusText(QStringLiteral("Status"), rebuild ? QStringLiteral("Повторная упаковка архива") : QStringLiteral("Упаковка архива"));
    ArchiverCommand pack = ArchiverCommand::pack(rec, false, updated, entries, stage, Proc::SW_SHOWNOACTIVATE);
    pack.successCodes = ArchiverCommand::successCodesOf(kind);
    if (!pack.run([] { return ProgramEnd::requested(); }) || !exists(updated)) {
        fail(QStringLiteral("Программа упаковки завершилась с ошибкой."));
        return;
    }
    // The updated archive has to list every object before it takes the old one's place.
    QList<PanelCopy::Member> now;
    if (!PanelCopy::readDirectory(updated, now)) {
        fail(QStringLiteral("Обновлённый архив не читается."));
        return;
    }
    // Every member the archive held stays in it.
    QStringList mustHold = expected;
    for (const PanelCopy::Member &m : PanelCopy::directoryOf(o))
        if (!m.folder)
            mustHold << m.path;
    const QStringList missing = PanelCopy::missingEntries(mustHold, now);
    if (!missing.isEmpty()) {
        fail(QStringLiteral("В обновлённом архиве нет объектов:\r\n") + listed(missing));
        return;
    }
    std::error_code ec;
    std::filesystem::rename(WinPath::toNative(updated).toStdString(), WinPath::toNative(archive).toStdString(), ec);
    if (ec) {
        fail(QString::fromStdString(ec.message()));
        return;
    }
    for (const PanelCopy::PackItem *item : packed)
        CopiedSources << item->sources;
    SetStatusText(QStringLiteral("Status"), QStringLiteral("Просмотр архива"));
    Progressbar_Resize();
    arcs.OpenArchiveFile(t, archive, title, aPath);
}
