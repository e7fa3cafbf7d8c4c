// The operations of a letter manager panel on its selected items: copy (a further holder) and
// move into the other panel's place, delete, restore, disband, a new pack, a new composite
// project. Deleting for good and disbanding ask first.

#include "Sorvik/Form1.h"
#include "Sorvik/MDIForm1.h"

#include "Perivo/Perivo.h"
#include "NewNameTable/NewNameTable.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"

#include <algorithm>

namespace Sorvik {

namespace {

// True for a letter's icon key that ends in "Del". "PackDel" shares that ending and is excluded by
// name, since packs are restored in their own loop with a different record set.
bool isRecycled(const QString &kind)
{
    return kind.endsWith(QLatin1String("Del")) && kind != QLatin1String("PackDel");
}

bool isPack(const QString &kind)
{
    return kind == QLatin1String("Pack") || kind == QLatin1String("PackDel");
}

} // namespace

// Four of the buttons are turned into the key codes of F5, F6 and F8 and sent through the panel's
// key handler, so button and key take one path. "Recycle" and "Del" are both F8 (119) and differ
// only in shift, 0 against 1. The remaining buttons call their operation directly, and an unknown
// key does nothing.
void Form1::Toolbar1_ButtonClick(const QString &key)
{
    int code = 0, shift = 0;
    if (key == u"Move")
        code = 117;
    else if (key == u"Copy")
        code = 116;
    else if (key == u"Recycle")
        code = 119;
    else if (key == u"Del")
        code = 119, shift = 1;
    // Errors of every button end here as a message and don't reach the toolbar's caller.
    try {
        if (code)
            ListView1_KeyDown(code, shift);
        else if (key == u"UnDelete")
            RestoreSelectedLetters();
        else if (key == u"Redistr")
            disbandSelected();
        else if (key == u"NewPack")
            newPack();
        else if (key == u"NewDir")
            newDir();
    } catch (const Vb::VbError &e) {
        m_main.perivo().msgError(e, QStringLiteral("Form1.Toolbar1_ButtonClick"));
    }
}

// The items come back in list order. They are the list view's own objects, not copies, so callers
// finish with them before they list the panel again.
QList<Forms::ListItem *> Form1::selectedItems() const
{
    QList<Forms::ListItem *> out;
    Forms::ListItemCollection &list = ListView1->ListItems();
    // The collection counts from 1, hence the inclusive upper bound.
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Item(i)->Selected())
            out << list.Item(i);
    return out;
}

void Form1::relistUp(const QString &iconKey)
{
    Navigate();
    SelectItem(iconKey, QStringLiteral(".."));
}

// Adds the selected letters and packs to the other panel's place. Folders, links and the ".."
// items may be selected too and are passed over. Without another panel nothing happens.
void Form1::copySelected()
{
    Form1 *target = m_main.GetPanel(mySide, false);
    if (!target)
        return;
    Perivo &perivo = m_main.perivo();
    const QList<Forms::ListItem *> items = selectedItems();
    {
        // The database and its record sets are opened once for the whole selection, and this block
        // closes them before either panel is listed again.
        Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName());
        Dao::Recordset projects = db.OpenRecordset(QStringLiteral("Projects"), Dao::dbOpenDynaset);
        Dao::Recordset packItems = db.OpenRecordset(QStringLiteral("PackItems"), Dao::dbOpenDynaset);
        for (Forms::ListItem *item : items) {
            // The second argument of pCopyObj tells a letter (0) from a pack (1). A pack is not
            // put into another pack: with pack 7 open in the target, selected letters go into 7
            // and selected packs are skipped.
            const QString kind = item->SmallIcon();
            const qint32 n = item->Tag().toInt();
            if (IsLetterKind(kind))
                perivo.pCopyObj(n, 0, target->rProject, IsArcRoot(target->tRoot), target->PackNumber, &projects, &packItems);
            else if (isPack(kind) && target->PackNumber < 1)
                perivo.pCopyObj(n, 1, target->rProject, IsArcRoot(target->tRoot), target->PackNumber, &projects);
        }
        projects.Close();
        packItems.Close();
        db.Close();
    }
    relistUp();
    target->relistUp();
}

// Works like copySelected, but each call also names the place the item leaves: this panel's
// project and root, and for a letter the open pack. The target's pack rule is the same.
void Form1::moveSelected()
{
    Form1 *target = m_main.GetPanel(mySide, false);
    if (!target)
        return;
    Perivo &perivo = m_main.perivo();
    const QList<Forms::ListItem *> items = selectedItems();
    {
        Dao::Database db = Dao::DBEngine::OpenDatabase(perivo.GetDatabaseName());
        Dao::Recordset letters = db.OpenRecordset(QStringLiteral("Letters"), Dao::dbOpenDynaset);
        Dao::Recordset projects = db.OpenRecordset(QStringLiteral("Projects"), Dao::dbOpenDynaset);
        for (Forms::ListItem *item : items) {
            const QString kind = item->SmallIcon();
            const qint32 n = item->Tag().toInt();
            if (IsLetterKind(kind))
                perivo.RemoveLetter(n, rProject, IsArcRoot(tRoot), PackNumber, target->rProject, IsArcRoot(target->tRoot),
                                    target->PackNumber, &letters, &projects);
            else if (isPack(kind) && target->PackNumber < 1)
                perivo.RemovePack2(n, rProject, IsArcRoot(tRoot), target->rProject, IsArcRoot(target->tRoot), &projects);
        }
        letters.Close();
        projects.Close();
        db.Close();
    }
    relistUp();
    target->relistUp();
}

void Form1::deleteSelected(int shift)
{
    const QList<Forms::ListItem *> items = selectedItems();
    if (items.isEmpty())
        return;
    // Into the recycle folder, the Recycle Bin or for good without a question (the shell asks
    // its own for a folder).
    Perivo &perivo = m_main.perivo();
    // Links are only collected in the loop, because their tags are positions in the list of
    // relatives. With 2 and 5 selected, removing 2 at once would turn 5 into 4 and the next
    // removal would hit the wrong link.
    QList<qint32> links;
    for (const Forms::ListItem *item : items) {
        const QString kind = item->SmallIcon();
        const qint32 n = item->Tag().toInt();
        // The try stands inside the loop, so an item that fails is reported and the rest are still
        // handled.
        try {
            if (IsLetterKind(kind)) {
                // The library keeps the folder a recycled letter came from when it is recycled again.
                perivo.DeleteLetter2(n, rProject, IsArcRoot(tRoot), PackNumber, qint16(shift));
            } else if (kind == QLatin1String("Pack")) {
                perivo.DeletePack2(n, rProject, IsArcRoot(tRoot), qint16(shift));
            } else if (kind == QLatin1String("CloseFold") && tRoot != InsRoot) {
                // A root of the list of roots is never deleted from here.
                DeleteFolderItem(item, shift);
            } else if (kind == QLatin1String("Relative")) {
                links << n;
            }
        } catch (const Vb::VbError &e) {
            perivo.msgError(e, QStringLiteral("Form1.Delete"));
        }
    }
    // Highest number first, so the numbers still to be removed stay valid.
    std::sort(links.begin(), links.end(), std::greater<>());
    Relatives &r = relatives();
    // Numbers run from 1 to ListCount; a tag that is not a number reads as 0 and is dropped here.
    // The list is saved once, after the last removal.
    for (qint32 n : links)
        if (n >= 1 && n <= r.ListCount())
            r.RemoveItem(n, true);
    if (!links.isEmpty())
        r.Save();
    relistUp();
}

bool Form1::DeleteFolderItem(const Forms::ListItem *item, int shift)
{
    const QString name = GetWinNamefromListitem(item);
    // A name from the display-name table never reaches outside the place's folder.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'\\') || name.contains(u'/'))
        return false;
    cQuenta &q = cQuenta::instance();
    const QString path = q.PathAndSlash(GetAbsPath(rProject, tRoot)) + name;
    bool ok = false;
    // The tag holds a number only when the folder has a display-name entry; otherwise 0 is passed
    // on.
    const qint32 n = item->Tag().toInt(&ok);
    // The folder goes first. If that fails, the mail database is left untouched and still matches
    // the disk.
    if (!names().DeleteFSO(ok ? n : 0, path, qint16(shift)))
        return false;
    DataRules->setDatabaseName(m_main.perivo().GetDatabaseName());
    // The deleted folder's project key is the place's key, a backslash and the on-disk name: "\A"
    // and "B" give "\A\B".
    m_main.perivo().FolderDeleted(rProject + QLatin1Char('\\') + name, IsArcRoot(tRoot), DataLetters, DataPacks, DataRules,
                                  DataAttach, qint16(shift));
    return true;
}

void Form1::RestoreSelectedLetters()
{
    Perivo &perivo = m_main.perivo();
    const QList<Forms::ListItem *> items = selectedItems();
    // The place's packs are loaded up front, since RestoreLetter takes them and the second loop
    // searches them.
    DataPacks->setRecordSource(perivo.GetPacksRecordSource(rProject, CurPrj, true, IsArcRoot(tRoot)));
    DataPacks->Refresh();
    // Letters must come before packs: the second loop points DataLetters at one pack's letters,
    // and FindLetter would then search the wrong set. A letter that isn't found ends this loop
    // only; the packs are still tried.
    for (const Forms::ListItem *item : items) {
        if (!IsLetterKind(item->SmallIcon()) || !isRecycled(item->SmallIcon()))
            continue;
        if (!FindLetter(*DataLetters, item->Tag().toInt()))
            break;
        perivo.RestoreLetter(*DataLetters, DataPacks);
    }
    for (const Forms::ListItem *item : items) {
        if (item->SmallIcon() != u"PackDel" || !FindPack(*DataPacks, item->Tag().toInt()))
            continue;
        DataLetters->setRecordSource(perivo.GetPackMsgRecordSource(item->Tag().toInt(), ShowAll, IsArcRoot(tRoot)));
        DataLetters->Refresh();
        perivo.RestorePack(*DataPacks, DataLetters);
    }
    relistUp();
}

// Takes deleted packs as well as live ones. For each, the letters and the rules that lead into it
// are loaded before ReDistrPack gets all three record sets. A pack that isn't found is skipped.
void Form1::disbandSelected()
{
    QList<Forms::ListItem *> packs;
    for (Forms::ListItem *item : selectedItems())
        if (isPack(item->SmallIcon()))
            packs << item;
    if (packs.isEmpty())
        return;
    Perivo &perivo = m_main.perivo();
    DataRules->setDatabaseName(perivo.GetDatabaseName());
    for (const Forms::ListItem *item : packs) {
        const qint32 n = item->Tag().toInt();
        if (!FindPack(*DataPacks, n))
            continue;
        DataLetters->setRecordSource(perivo.GetPackMsgRecordSource(n, ShowAll, IsArcRoot(tRoot)));
        DataLetters->Refresh();
        DataRules->setRecordSource(perivo.GetRulesRecordsource(intoPack, QString::number(n), IsArcRoot(tRoot)));
        DataRules->Refresh();
        perivo.ReDistrPack(*DataPacks, DataLetters, DataRules);
    }
    relistUp();
}

void Form1::newPack()
{
    if (PackNumber > 0)
        return;
    // Project and root are copied before the call, because NewPack can make the program show the
    // pack and so change this panel's place.
    const QString project = rProject;
    const int root = tRoot;
    const qint32 n = m_main.perivo().NewPack(DataPacks, project, IsArcRoot(root), false, nullptr);
    if (n <= 0)
        return;
    // The library has asked this program to show the pack beside its project: this panel goes
    // into the new pack, the other shows the project that holds it.
    if (Form1 *other = m_main.GetPanel(mySide, false); other && other != this) {
        other->rProject = project;
        other->tRoot = root;
        other->PackNumber = 0;
        other->Navigate();
    }
    rProject = project;
    tRoot = root;
    PackNumber = n;
    // Inside a pack the way out has the icon key "ReturnFolder", so the default "DirUp" would not
    // match.
    relistUp(QStringLiteral("ReturnFolder"));
}

// Works only in a project folder or a root itself, not in the list of roots or an open pack.
void Form1::newDir()
{
    if (PackNumber > 0 || tRoot == InsRoot)
        return;
    const QString parent = GetAbsPath(rProject, tRoot);
    const QString name = Boxes::InputBox(QStringLiteral("Введите имя Составного проекта"),
                                         QStringLiteral("Создание нового Составного проекта"));
    if (name.isEmpty())
        return;
    // The name as entered is kept for display, while the cleaned form becomes the folder's name on
    // disk. If nothing is left after cleaning, no folder is made.
    QString typed = name;
    QString win = cQuenta::instance().ReplNotAllowedSymb(typed);
    if (win.isEmpty())
        return;
    if (!names().CreateFolder(name, 0, win, parent))
        return;
    // The panel moves into the new folder, and only once it has been created.
    rProject += QLatin1Char('\\') + win;
    relistUp();
}

} // namespace Sorvik
