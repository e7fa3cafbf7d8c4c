/*
 * Turns a key press in a panel into a command and works out the folders, names and paths the
 * command needs. commandOf searches the key table, contextFor picks the receiving panel and
 * folder, and the remaining functions answer single questions about a row, mainly by comparing its
 * icon key with fixed lists. Menu items and buttons join the same path through the forwarder
 * table, which gives each a panel, a key and a shift state. The functions keep nothing between
 * calls.
 */
#include "Tovrel/panels/PanelKeys.h"

#include "Platform/Core/VbError.h"
#include "Platform/Files/Fso.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelState.h"

#include <array>

namespace PanelKeys {

namespace {

constexpr int N = kNoValue;
constexpr int A = kAnyShift;

// The first matching row wins, so a row with A would hide later rows of the same key. Rows that
// share a key are told apart by shift state: F5 with 0 copies, with 1 copies in the folder, with 4
// copies to the cache, and with 3 matches nothing.
constexpr KeyRow kTable[] = {
    {F1, N, {Alt, N, N}, Command::ChooseViewFolder},
    {F2, N, {Alt, N, N}, Command::ChooseRightFolder},
    {F9, N, {NoShift, N, N}, Command::WorkButton},
    {F7, N, {NoShift, N, N}, Command::NewFolder},
    {F7, N, {ShiftKey, N, N}, Command::NewProject},
    {KeyT, N, {Alt, N, N}, Command::ViewTable2},
    {KeyL, N, {Alt, N, N}, Command::ViewList2},
    {Enter, N, {NoShift, N, N}, Command::Activate},
    {Enter, N, {Alt, ShiftKey, N}, Command::OpenInWeb},
    {Space, N, {Alt, N, N}, Command::FolderMenu},
    {Space, N, {NoShift, N, N}, Command::FolderSize},
    {F3, N, {A, N, N}, Command::Nothing},
    {F4, N, {NoShift, N, N}, Command::Edit},
    {F5, N, {NoShift, N, N}, Command::Copy},
    {F12, N, {NoShift, N, N}, Command::CopyMultiply},
    {F5, N, {ShiftKey, N, N}, Command::CopyInFolder},
    {F5, N, {Alt, N, N}, Command::CopyCache},
    {F6, N, {NoShift, N, N}, Command::Move},
    {F6, N, {ShiftCtrl, N, N}, Command::ChooseProject},
    {F8, Delete, {NoShift, ShiftKey, Alt}, Command::Delete},
    {NumPlus, N, {A, N, N}, Command::SelectByKind},
    {NumMinus, N, {NoShift, N, N}, Command::DeselectAll},
    {Up, Down, {ShiftKey, N, N}, Command::Nothing},
    {Insert, N, {A, N, N}, Command::Nothing},
    {KeyZ, N, {Alt, N, N}, Command::PackZipOther},
    {KeyZ, N, {Ctrl, N, N}, Command::PackZipSame},
    {KeyR, N, {Alt, N, N}, Command::PackRarOther},
    {KeyR, N, {Ctrl, N, N}, Command::PackRarSame},
    {KeyJ, N, {Alt, N, N}, Command::PackArjOther},
    {KeyJ, N, {Ctrl, N, N}, Command::PackArjSame},
    {KeyB, N, {Alt, N, N}, Command::PackCabOther},
    {KeyB, N, {Ctrl, N, N}, Command::PackCabSame},
    {KeyC, N, {Ctrl, N, N}, Command::ClipboardCopy},
    {KeyV, N, {Ctrl, N, N}, Command::ClipboardPaste},
    {F11, N, {NoShift, N, N}, Command::Shortcuts},
    {KeyW, N, {Ctrl, N, N}, Command::WebArchive},
    {PageDown, N, {Ctrl, N, N}, Command::OpenAsArchive},
};

bool matches(const KeyRow &r, int code, int shift)
{
    if (code != r.code && code != r.code2)
        return false;
    // Empty slots are skipped explicitly, so a shift value equal to N cannot match them. Delete
    // with shift 4 matches the third slot of its row; with shift 2 it matches none and the search
    // goes on.
    for (int s : r.shifts)
        if (s == A || (s != N && s == shift))
            return true;
    return false;
}

bool oneOf(const QString &kind, std::initializer_list<const char *> kinds)
{
    for (const char *k : kinds)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

QString noMarker(const QString &ext)
{
    // Compares the whole text, so an extension that merely begins like the marker is kept.
    return ext == Panels::kNoExtension ? QString() : ext;
}

// Each key and shift pair needs a row in kTable, or commandOf answers None. For archives, Ctrl
// means the panel the files are in and Alt the opposite one: mnuRightArcZipInRight sends Ctrl+Z to
// panel 4, which becomes PackZipSame, while mnuRightArcZipInLeft sends Alt+Z and becomes
// PackZipOther.
constexpr Forwarder kForwarders[] = {
    {"cmdAdd1_4", 1, F5, NoShift, false},
    {"cmdAddMainW", 4, F5, NoShift, false},
    {"mnuLeftCopyToRight", 1, F5, NoShift, false},
    {"mnuLeftMoveToRight", 1, F6, NoShift, false},
    {"mnuLeftMkDir", 1, F7, NoShift, false},
    {"mnuLeftDelRecycled", 1, F8, NoShift, false},
    {"mnuLeftDel", 1, F8, ShiftKey, false},
    {"mnuLeftCreateLinkInRight", 1, F11, NoShift, false},
    {"mnuLeftArcRarInLeft", 1, KeyR, Ctrl, false},
    {"mnuLeftArcZipInLeft", 1, KeyZ, Ctrl, false},
    {"mnuLeftArcArjInLeft", 1, KeyJ, Ctrl, false},
    {"mnuLeftArcCabInLeft", 1, KeyB, Ctrl, false},
    {"mnuLeftArcRarInRight", 1, KeyR, Alt, true},
    {"mnuLeftArcZipInRight", 1, KeyZ, Alt, true},
    {"mnuLeftArcArjInRight", 1, KeyJ, Alt, true},
    {"mnuLeftArcCabInRight", 1, KeyB, Alt, true},
    {"mnuRightCopytoLeft", 4, F5, NoShift, false},
    {"mnuRightToCache", 4, F5, Alt, false},
    {"mnuRightMoveToLeft", 4, F6, NoShift, false},
    {"mnuRightMkDir", 4, F7, NoShift, false},
    {"mnuRightDelRecycled", 4, F8, NoShift, false},
    {"mnuRightDelete", 4, F8, ShiftKey, false},
    {"mnuRightCreateLinkInLeft", 4, F11, NoShift, false},
    {"mnuRightArcZipInLeft", 4, KeyZ, Alt, false},
    {"mnuRightArcZipInRight", 4, KeyZ, Ctrl, false},
    {"mnuRightArcRarInLeft", 4, KeyR, Alt, false},
    {"mnuRightArcRarInRight", 4, KeyR, Ctrl, false},
    {"mnuRightArcArjInLeft", 4, KeyJ, Alt, false},
    {"mnuRightArcArjInRight", 4, KeyJ, Ctrl, false},
    {"mnuRightArcCabInLeft", 4, KeyB, Alt, false},
    {"mnuRightArcCabInRight", 4, KeyB, Ctrl, false},
};

} // namespace

std::span<const KeyRow> keyTable()
{
    return kTable;
}

Command commandOf(int keyCode, int shift)
{
    for (const KeyRow &r : kTable)
        if (matches(r, keyCode, shift))
            return r.command;
    return Command::None;
}

bool needsSelectedRow(Command c)
{
    // A command added to the enum falls to the default and demands a selected row until it is
    // listed here.
    switch (c) {
    case Command::None:
    case Command::Nothing:
    case Command::ChooseViewFolder:
    case Command::ChooseRightFolder:
    case Command::WorkButton:
    case Command::NewFolder:
    case Command::NewProject:
    case Command::ViewTable2:
    case Command::ViewList2:
    case Command::ChooseProject:
    case Command::DeselectAll:
    case Command::ClipboardPaste:
    case Command::WebArchive: return false;
    default: return true;
    }
}

bool packOf(Command c, int &type, bool &samePanel)
{
    // The position carries the answer: half the index is the archive type and an odd index means
    // the same panel. PackArjSame at 5 gives type 2 and true. Reordering the array changes both
    // results.
    static constexpr Command order[] = {Command::PackZipOther, Command::PackZipSame, Command::PackRarOther,
                                        Command::PackRarSame,  Command::PackArjOther, Command::PackArjSame,
                                        Command::PackCabOther, Command::PackCabSame};
    for (int i = 0; i < 8; ++i) {
        if (order[i] == c) {
            type = i / 2;
            samePanel = i % 2 == 1;
            return true;
        }
    }
    // type and samePanel are left untouched here, so the caller must test the result before
    // reading them.
    return false;
}

KeyCommandContext contextFor(const ContextFacts &f)
{
    KeyCommandContext c;
    c.index = f.index;
    c.altNumber = f.altNumber;
    c.itemKind = f.itemKind;
    // An index outside 1..4 leaves both target panels at 0 and the source folder empty.
    switch (f.index) {
    case 1: c.targetPanel = 4; c.altTargetPanel = 4; c.sourceFolder = f.path1; break;
    case 2: c.targetPanel = 3; c.altTargetPanel = 1; c.sourceFolder = f.path2; break;
    case 3: c.targetPanel = 4; c.altTargetPanel = 4; c.sourceFolder = f.path3; break;
    case 4: c.targetPanel = 1; c.altTargetPanel = 3; c.sourceFolder = f.path4; break;
    default: break;
    }
    // Panels 2 and 3 leave with a target panel but an empty target folder. Panel 1 gets a folder
    // only while the right frame is visible and shows neither the cache nor an FTP site; panel 4
    // always goes on.
    const bool wanted = f.index == 4 || (f.index == 1 && f.frame2Visible && !f.rightShowsCacheOrFtp);
    if (!wanted)
        return c;
    const QString &P = f.index == 1 ? f.path4 : f.path1;
    // The opposite panel's own folder comes first, but only if it exists. Next comes its
    // alternative path, taken without a check here, then the alternative folders. With none of
    // these the context keeps P, even if it is empty or missing on disk.
    if (!P.isEmpty() && Fso::FolderExists(P))
        c.targetFolder = P;
    else if (!f.otherAltPath.isEmpty())
        c.targetFolder = f.otherAltPath;
    else if (ShellHelpers::CollectionCount(f.otherAltFolders) >= 1)
        c.targetFolder = ShellHelpers::FirstExistingFolder(f.otherAltFolders);
    else
        c.targetFolder = P;
    return c;
}

bool isNavigationText(const QString &text)
{
    return text == QLatin1String(".") || text == QLatin1String("..") || text == QLatin1String(". ..");
}

std::optional<bool> selectByKind(int shift, const QString &text, const QString &kind)
{
    // Tested before the shift state, so navigation rows are deselected even with Shift, which
    // selects every other row, and with Ctrl, which leaves other rows unchanged.
    if (isNavigationText(text))
        return false;
    switch (shift) {
    case NoShift: return !oneOf(kind, {"CloseFold", "CloseFoldHidden", "Work", "Relative", "Plans"});
    case ShiftKey: return true;
    case Alt: return !oneOf(kind, {"Work", "Relative", "Plans"});
    default: return std::nullopt;
    }
}

QString diskFileName(const RowFacts &r)
{
    // Name and extension both come from the record or both from the row, never one from each. A
    // row "report" of type "txt" without a record gives "report.txt"; with the no-extension marker
    // as type it gives "report".
    const bool fromRecord = r.record >= 1;
    const QString name = fromRecord ? r.recordName : r.text;
    const QString ext = noMarker(fromRecord ? r.recordExtension : r.type);
    return ext.isEmpty() ? name : name + u'.' + ext;
}

QString editPath(const EditFacts &e, const RowFacts &r)
{
    QString folder;
    switch (e.index) {
    case 1:
    case 4:
        if (r.altNumber >= 1) {
            // A non-empty alternative path wins whatever the folder number is; the number matters
            // only for the list.
            if (!e.altPath.isEmpty()) {
                folder = e.altPath;
            } else {
                // Folder numbers count from 1 and the list from 0. The check must precede the
                // access below: with two folders, number 3 raises the error and number 2 reads
                // position 1.
                if (r.altNumber > ShellHelpers::CollectionCount(e.altFolders))
                    throw Vb::VbError(5, QStringLiteral("Нет папки номер ") + QString::number(r.altNumber));
                folder = e.altFolders->at(r.altNumber - 1);
            }
        } else {
            folder = e.panelFolder;
        }
        break;
    case 2: folder = e.quickLaunch; break;
    case 3: folder = cQuenta::instance().PathAndSlash(e.viewFolder) + QStringLiteral("Cache"); break;
    default: break;
    }
    // The branches above may or may not end in a backslash, as with the "Cache" folder, so one is
    // added only where it is lacking.
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    return folder + diskFileName(r);
}

bool editRefused(const QString &kind)
{
    return oneOf(kind, {"Work", "CloseFold", "CloseFoldHidden"});
}

bool opensAsFolder(const QString &kind)
{
    return oneOf(kind, {"CloseFold", "CloseFoldHidden", "DirUp", "Root", "Package", "Plans", "Relative", "Work", "PTree",
                        "FTP_CloseFold", "FTP_CloseFoldHidden", "OpenFold", "OpenFoldHidden"});
}

QString archiveTitle(const QString &text, const QString &type)
{
    // The marker counts as no type, so the text stands alone; "docs" of type "zip" gives
    // "docs.zip".
    return noMarker(type).isEmpty() ? text : text + u'.' + type;
}

WebAction webActionFor(const QString &kind)
{
    // Kinds are compared whole, so "Pack" and "Package" do not clash. A kind named nowhere in this
    // function ends as OpenAddress, so a new kind without an address must be added to one of the
    // lists.
    if (oneOf(kind, {"Root", "DirUp", "Work", "Relative", "Plans", "CloseFold", "CloseFoldHidden", "ReturnFolder"}))
        return WebAction::Nothing;
    if (kind == QLatin1String("Pack"))
        return WebAction::OpenPack;
    if (oneOf(kind, {"Inbox", "Outbox", "Sent", "Rough copies", "User", "Org", "SubDiv", "JobTitle", "Employee"}))
        return WebAction::Nothing;
    if (kind == QLatin1String("Package"))
        return WebAction::PackageProperties;
    return WebAction::OpenAddress;
}

QStringList sizeFolders(const QString &panelFolder, const ShellHelpers::PathCollection &altFolders, int altNumber,
                        const QString &name)
{
    cQuenta &q = cQuenta::instance();
    QStringList out;
    int start = altNumber;
    // With two alternative folders, number 0 gives three paths: the panel's own, then items 1 and
    // 2. Number 2 gives item 2 alone.
    if (altNumber == 0) {
        out << q.PathAndSlash(panelFolder) + name;
        start = 1;
    }
    // A negative number starts at item 1 and leaves the panel's own folder out. The paths are only
    // built, not checked for existence.
    for (int i = std::max(start, 1); i <= ShellHelpers::CollectionCount(altFolders); ++i)
        out << q.PathAndSlash(altFolders->at(i - 1)) + name;
    return out;
}

std::span<const Forwarder> forwarders()
{
    return kForwarders;
}

const Forwarder *forwarderOf(const QString &name)
{
    // The name must match exactly, case included. The pointer leads into the constant table, so it
    // stays valid and must not be freed; an unknown name gives null.
    for (const Forwarder &f : kForwarders)
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

} // namespace PanelKeys
