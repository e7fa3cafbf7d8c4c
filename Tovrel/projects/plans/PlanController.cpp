/*
 * Runs the plan window's logic: it loads and saves the plan file, fills the task frame from the
 * grid's current row and carries out the menu commands. A task lives in two places of m_plan, the
 * grid's texts and the tags behind them, and edits have to keep both in step. What the window
 * shows beside the grid is gathered in m_frame, and signals such as frameChanged tell the window
 * to redraw it. Commands act on the current row, and many end in MSFlexGrid1_EnterCell, which
 * rebuilds the frame. Form_Load must come first; Form_QueryUnload saves before it clears the
 * plan's names.
 */
#include "Tovrel/projects/plans/PlanController.h"

#include "Tovrel/projects/plans/PlanDates.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/SubPrj.h"
#include "Tovrel/projects/plans/TaskCard.h"
#include "Tovrel/projects/plans/TaskClipboard.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Platform/Files/VbFiles.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/HelpPages.h"
#include "Quenta/cQuenta.h"
#include "Quenta/TypedAddress.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {

// The controller loaded last, or null. Form_Load sets it; unloading and destruction clear it.
// Launch gives TaskCard a function that tests it, so the card can ask whether a plan is open.
PlanController *g_loaded = nullptr;

cQuenta &Q() { return cQuenta::instance(); }

// An unset or null tag reads as an empty text.
QString tagText(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

void errorBox(const Vb::VbError &e)
{
    Boxes::MsgBox(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()), Boxes::vbOKOnly);
}

QString nowText() { return PlanDates::text(Vb::Now()); }

// The picture key of a target (kind, extension, name); "" keeps nothing, "-" keeps the old one.
QString extensionKey(const QString &ext, bool nameEmpty)
{
    // The keys are in lower case and the lookup is exact, so the caller lowers the extension
    // first: "jpg" gives "bmp", while "JPG" would give "other".
    static const QHash<QString, QString> keys{
        {"lnk", "lnk"}, {"bat", "bat"}, {"exe", "com"}, {"com", "com"}, {"pif", "pif"}, {"txt", "txt"},
        {"doc", "doc"}, {"xls", "xls"}, {"mdb", "mdb"}, {"mde", "mdb"}, {"ppt", "ppt"}, {"vbp", "vbp"},
        {"frm", "vbp"}, {"frx", "vbp"}, {"htm", "htm"}, {"shtm", "htm"}, {"phtml", "htm"}, {"html", "htm"},
        {"url", "htm"}, {"shtml", "htm"}, {"php", "htm"}, {"asp", "htm"}, {"bmp", "bmp"}, {"gif", "bmp"},
        {"jpg", "bmp"}, {"jpeg", "bmp"}, {"hlp", "hlp"}, {"chm", "hlp"}};
    // Without an extension, an empty name means that no target is chosen ("noprj"); a name alone
    // gives an empty key.
    if (ext.isEmpty())
        return nameEmpty ? QStringLiteral("noprj") : QString();
    return keys.value(ext, QStringLiteral("other"));
}

} // namespace

PlanController::PlanController(PlanHost &host, QObject *parent)
    : QObject(parent), m_host(host), m_plan(std::make_shared<PlanModel>())
{
}

PlanController::~PlanController()
{
    // Another controller may have been loaded since, and its registration has to stay.
    if (g_loaded == this)
        g_loaded = nullptr;
}

PlanController *PlanController::loaded() { return g_loaded; }

QString PlanController::relCaption() const
{
    return m_plan->sTitle + QStringLiteral("   [") + Q().Rel_Path(m_plan->Path, m_host.prj()) + u']';
}

QString PlanController::planFilePath() const
{
    return Q().PathAndSlash(m_plan->Path) + m_plan->sFileName;
}

// --- window life ---------------------------------------------------------------------------

void PlanController::Form_Load()
{
    // Works in a fixed order: grid shape and titles, folder and names, the file, then the frame.
    // The caller may set sFileName and sTitle beforehand; empty ones get defaults.
    PlanModel &p = *m_plan;
    FlexGridModel &g = p.grid();
    g_loaded = this;
    m_open = true;
    // While lFlag is false MSFlexGrid1_EnterCell chooses no picture; it is set again once the rows
    // are complete.
    p.lFlag = false;
    m_frame = Frame();
    g.setCols(Plan::kStandardCols);
    p.redimTags(Plan::kStandardCols, 1);
    const QStringList headers{QStringLiteral("№"), QStringLiteral("Приоритет"), QStringLiteral("Тип Запуска"),
                              QStringLiteral("Состояние задачи"), QStringLiteral("Наименование")};
    for (int c = 0; c < headers.size(); ++c)
        g.setTextMatrix(0, c, headers[c]);
    // The shares add up to 1: a grid 10000 wide gets columns of 500, 650, 650, 650 and 7550.
    const double fractions[] = {0.05, 0.065, 0.065, 0.065, 0.755};
    for (int c = 0; c < 5; ++c)
        g.setColWidth(c, Vb::RoundHalfEven(m_gridWidth * fractions[c]));
    g.setRowHeight(0, 480);
    g.setRowHeight(1, 480);
    for (int c = 1; c <= 4; ++c)
        p.ColAlignment(c, 0);
    // The columns after the five titled ones hold task data and get width 0, which the grid
    // control shows as hidden.
    for (int c = 5; c < g.Cols(); ++c)
        g.setColWidth(c, 0);
    // The folder is taken from the host at each load, so code that opens a plan elsewhere must
    // call setDir1Path first.
    p.Path = m_host.Dir1Path();
    if (p.sFileName.isEmpty())
        p.sFileName = QStringLiteral("SubPrj.dat");
    if (p.sTitle.isEmpty())
        p.sTitle = Plan::kDefaultTitle;
    m_frame.caption = relCaption();
    m_refusedFile = false;
    bool isNew = true;
    if (Fso::FileExists(planFilePath())) {
        try {
            ReadSprj(p.Path, p.sFileName);
            isNew = false;
        } catch (const Vb::VbError &e) {
            // Remembered so that SavePlanOnLeave does not write the empty plan built below over
            // the file that failed to load.
            m_refusedFile = true;
            Boxes::MsgBox(QStringLiteral("Ошибка № %1 в пп frmSprj.ReadSprj\r\n%2").arg(e.number()).arg(e.description()),
                          Boxes::vbOKOnly | Boxes::vbCritical);
        }
    }
    // A missing file and a refused one both lead to a plan with one empty task row.
    if (isNew) {
        g.setRows(2);
        p.redimTags(g.Cols(), 2);
        p.setStandardTypes();
    }
    g.setTextMatrix(0, 3, QStringLiteral("Состояние задачи"));
    p.Renum(0);
    // Row 0 holds the titles, so two rows make one task.
    m_frame.Label8 = QStringLiteral("Всего задач: %1").arg(g.Rows() - 1);
    p.lFlag = true;
    // Must come before MSFlexGrid1_EnterCell, which looks up the display name by the numbers
    // written here.
    RefreshTargetNames();
    if (g.Row() < 1)
        g.setRow(1);
    MSFlexGrid1_EnterCell();
    emit gridReset();
    emit frameChanged();
}

void PlanController::ReadSprj(QString &Path, QString &FileTitle)
{
    // Both parameters are references, so a default chosen here also reaches the caller's variable.
    // A VbError from the read is left to the caller.
    if (FileTitle.isEmpty())
        FileTitle = QStringLiteral("SubPrj.dat");
    if (Path.isEmpty())
        Path = m_host.Dir1Path();
    const PlanFile::ReadResult r = PlanFile::read(Q().PathAndSlash(Path) + FileTitle, *m_plan);
    // A title stored in the file replaces the one set before the load.
    if (r.hasTitle) {
        m_plan->sTitle = r.title;
        m_frame.caption = r.title + QStringLiteral("   [") + Q().Rel_Path(Path, m_host.prj()) + u']';
    }
}

void PlanController::SaveSubPrj(QString &Path, QString &FileTitle, QString &Title)
{
    // The types and the version are set on the model before it is written. Empty Path, FileTitle
    // and Title are filled with defaults in the caller's own variables.
    m_plan->setStandardTypes();
    m_plan->Ver = 2;
    if (Title.isEmpty())
        Title = Plan::kDefaultTitle;
    if (Path.isEmpty())
        Path = m_host.Dir1Path();
    if (FileTitle.isEmpty())
        FileTitle = QStringLiteral("Subprj.dat");
    try {
        int overflows = 0;
        const bool isNew = PlanFile::write(Q().PathAndSlash(Path) + FileTitle, *m_plan, Title, &overflows);
        // Overflows do not undo the save: however many the write counted, one message follows.
        if (overflows > 0)
            errorBox(Vb::VbError(Vb::errOverflow, Vb::errorDescription(Vb::errOverflow)));
        // A new file enters the host's plan list when it lies in the folder the host shows and no
        // parent folder is set.
        if (isNew && m_host.Par_dir().isEmpty() && WinPath::samePath(Path, m_host.Dir1Path()))
            m_host.AddPlanItem(Title, FileTitle);
        // Writing the plan's own file ends the refused state, whereas a copy under another path or
        // name does not. Letter case in the file name is ignored.
        if (WinPath::samePath(Path, m_plan->Path) && FileTitle.compare(m_plan->sFileName, Qt::CaseInsensitive) == 0)
            m_refusedFile = false;
    } catch (const Vb::VbError &e) {
        errorBox(e);
    }
}

void PlanController::SavePlanOnLeave()
{
    PlanModel &p = *m_plan;
    const FlexGridModel &g = p.grid();
    if (m_refusedFile)
        return;  // never replace a plan file that could not be read by an empty plan
    // An untouched new plan creates no file: with one task, no file on disk and no text in its
    // columns, nothing is saved. Column 0 and the last column do not count.
    if (g.Rows() == 2 && !Fso::FileExists(planFilePath())) {
        bool any = false;
        for (int c = 1; c <= g.Cols() - 2; ++c)
            if (!g.TextMatrix(1, c).isEmpty())
                any = true;
        if (!any)
            return;
    }
    SaveSubPrj(p.Path, p.sFileName, p.sTitle);
}

void PlanController::Form_QueryUnload()
{
    // A second unload would otherwise save with the names cleared by the first.
    if (!m_open)
        return;
    // Needs Path, sFileName and sTitle, so it precedes their clearing. With them empty, the next
    // Form_Load starts from its defaults.
    SavePlanOnLeave();
    m_plan->lFlag = false;
    m_plan->Path.clear();
    m_plan->sFileName.clear();
    m_plan->sTitle.clear();
    m_open = false;
    if (g_loaded == this)
        g_loaded = nullptr;
}

void PlanController::RefreshTargetNames()
{
    // Reads the display names of the plan's folder and its Cache folder into m_nameTable, then
    // stores in each task row the position of its target there. The positions fit this table
    // alone, so the method has to run again after a target is chosen.
    PlanModel &p = *m_plan;
    m_nameTable.clear();
    const QString base = Q().PathAndSlash(p.Path);
    const QString folders[2] = {p.Path, base + QStringLiteral("Cache")};
    for (int number = 0; number < 2; ++number) {
        // Each folder has its own try, so an error in one does not keep the other's names from
        // being read.
        try {
            NewNameTable t;
            const qint32 n = t.AddPath(folders[number]);
            if (n <= 0)
                continue;
            for (int i = 1; i <= t.ListCount(); ++i) {
                NewNames rec = t.Listitems(i);
                // Records which folder the name came from, 0 for the plan's own and 1 for Cache,
                // since the same name can occur in both.
                rec.pathNumber = number;
                m_nameTable.append(rec);
            }
        } catch (const Vb::VbError &) {
        }
    }
    for (int r = 1; r < p.grid().Rows(); ++r) {
        const int kind = int(Plan::tagNumber(p.tag(Plan::colKind, r)));
        int iconType = 0, pathNumber = 0;
        // Turns the task's kind into the icon type and folder to search for. A kind without a case
        // gets "0", and the frame then shows the stored target name.
        switch (kind) {
        case 0: case 22: iconType = 1; break;
        case 1: iconType = 4; break;
        case 2: case 21: iconType = 0; break;
        case 3: iconType = 0; pathNumber = 1; break;
        default:
            p.grid().setTextMatrix(r, Plan::colNameIndex, QStringLiteral("0"));
            continue;
        }
        const QString name = tagText(p.tag(Plan::colTarget, r));
        const QString ext = tagText(p.tag(Plan::colTargetExt, r));
        if (iconType == 0 && ext.toLower() == u"url") {
            const QString file = base + (kind == 3 ? QStringLiteral("Cache\\") : QString()) + name + QStringLiteral(".url");
            const QString url = Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"),
                                                                 QStringLiteral("Ошибка чтения URL - файла"), file);
            if (url.toLower().startsWith(QStringLiteral("ftp://")))
                iconType = 2;
        }
        int found = 0;
        for (int i = 0; i < m_nameTable.size(); ++i) {
            const NewNames &n = m_nameTable[i];
            // The extension counts for icon type 0 alone; for the other types the name, type and
            // folder decide.
            if (n.IconType == iconType && n.pathNumber == pathNumber && Vb::TextEquals(n.WinName, name)
                && (iconType != 0 || Vb::TextEquals(n.WinExtension, ext))) {
                // Counted from 1 so that 0 can mean none: a match at m_nameTable[4] is stored as
                // "5".
                found = i + 1;
                break;
            }
        }
        p.grid().setTextMatrix(r, Plan::colNameIndex, QString::number(found));
    }
}

// --- task frame ----------------------------------------------------------------------------

void PlanController::MSFlexGrid1_EnterCell()
{
    // Rebuilds the task frame from the current row. Other commands call it directly after changing
    // a row, so it must give the same result when repeated.
    PlanModel &p = *m_plan;
    FlexGridModel &g = p.grid();
    const int row = g.Row();
    try {
        // The selection becomes the current row up to the last column. RowSel now equals Row, so a
        // delete that follows takes one task.
        g.setRowSel(row);
        g.setColSel(g.Cols() - 1);
        // Each text goes through txtDate_Change, which leaves a filled tag alone when the text
        // equals the cell's.
        for (int f = 0; f < 3; ++f)
            setDateField(f, g.TextMatrix(row, Plan::colStart + f));
        // Turns the stored position back into a name: "5" reads m_nameTable[4], while an empty
        // text or "0" falls back to the target's own name.
        const int n = int(Vb::RoundHalfEven(Vb::Val(g.TextMatrix(row, Plan::colNameIndex))));
        if (n > 0) {
            // A position beyond the table ends the refresh through the catch below; the frame's
            // later fields keep their values and frameChanged is still emitted.
            if (n > m_nameTable.size())
                Vb::raise(Vb::errSubscriptOutOfRange);
            m_frame.txtPrjName = m_nameTable[n - 1].NewName;
        } else {
            m_frame.txtPrjName = g.TextMatrix(row, Plan::colTarget);
        }
        const int kind = int(Plan::tagNumber(p.tag(Plan::colKind, row)));
        m_frame.Label5 = kind == Plan::kindWeb ? QStringLiteral("Открыть ссылку:")
                         : kind == Plan::kindApp ? QStringLiteral("Запустить Приложение:")
                                                 : QStringLiteral("Запустить проект:");
        if (p.lFlag) {
            // A picture by key replaces a file's own icon shown for an earlier task.
            if (kind == Plan::kindFolder || kind == Plan::kindWork || kind == Plan::kindRelative
                || kind == Plan::kindPackage || kind == Plan::kindWeb)
                m_frame.image2Icon = QImage();
            const QString name = g.TextMatrix(row, Plan::colTarget);
            const QString ext = g.TextMatrix(row, Plan::colTargetExt).toLower();
            switch (kind) {
            case Plan::kindFolder: m_frame.image2Key = name.isEmpty() ? QStringLiteral("noprj") : QStringLiteral("CloseFold"); break;
            case Plan::kindWork: m_frame.image2Key = QStringLiteral("Work"); break;
            case Plan::kindRelative: m_frame.image2Key = QStringLiteral("Relative"); break;
            case Plan::kindPackage: m_frame.image2Key = QStringLiteral("Package"); break;
            case Plan::kindFile:
            case Plan::kindApp: {
                m_frame.image2Icon = QImage();
                // These kinds of file can carry an icon of their own, which is tried before the
                // picture by extension.
                if (ext == u"lnk" || ext == u"pif" || ext == u"exe" || ext == u"url") {
                    const QString file = Q().PathAndSlash(p.Path) + (kind == Plan::kindApp ? QStringLiteral("Cache\\") : QString())
                                         + name + u'.' + ext;
                    QImage icon;
                    if (Fso::FileExists(file) && Q().Icon_Extract2(file, icon, IconSize::Icon32) && !icon.isNull()) {
                        // The file's icon wins: the key is emptied and the break leaves the switch
                        // before a key is chosen.
                        m_frame.image2Icon = icon;
                        m_frame.image2Key.clear();
                        break;
                    }
                }
                // Reached when the extension is not one of the four, the file is missing or its
                // icon cannot be read.
                m_frame.image2Key = extensionKey(ext, name.isEmpty());
                break;
            }
            case Plan::kindWeb: m_frame.image2Key = QStringLiteral("htm"); break;
            default: break;
            }
        }
        if (row >= 1) {
            const int pr = int(Plan::tagNumber(p.tag(Plan::colPriority, row)));
            const int t = int(Plan::tagNumber(p.tag(Plan::colLaunchType, row)));
            // Checked before the first assignment, so a bad value leaves the priority and type
            // fields as a matching set.
            if (pr < 0 || pr >= Plan::priorityItems().size() || t < 0 || t >= Plan::launchTypeItems().size())
                Vb::raise(Vb::errSubscriptOutOfRange);
            // Tags and combo positions count from 0, pictures from 1: priority 2 shows picture 3.
            m_frame.imgPrior = pr + 1;
            m_frame.cmbPriority = pr;
            m_frame.imgSprjType = t + 1;
            m_frame.cmbSprjType = t;
            m_frame.lblTypePrj = Plan::launchTypeItems()[t];
        }
        m_frame.Label8 = QStringLiteral("Всего задач: %1").arg(g.Rows() - 1);
    } catch (const Vb::VbError &) {
    }
    emit frameChanged();
}

void PlanController::MSFlexGrid1_LeaveCell()
{
    // Hiding the name editor loses nothing, as Text1_Change has stored each change already.
    m_frame.text1Visible = m_frame.imageCombo1Visible = m_frame.imageCombo2Visible = false;
    emit frameChanged();
}


void PlanController::hideCombos()
{
    m_frame.imageCombo1Visible = m_frame.imageCombo2Visible = false;
    emit frameChanged();
}

void PlanController::MSFlexGrid1_DblClick()
{
    try {
        openCellEditor();
    } catch (const Vb::VbError &e) {
        // Error 5, VB's invalid procedure call, is passed over without a message.
        if (e.number() != 5)
            Boxes::MsgBox(QStringLiteral("Ошибка № %1в пп. frmSprj.Msflexgrid1_DblClick \r\n%2")
                              .arg(e.number())
                              .arg(e.description()),
                          Boxes::vbOKOnly);
    }
    emit frameChanged();
}

void PlanController::openCellEditor()
{
    // The current column decides which editor opens. The priority, type and name columns each show
    // their own editor and hide the other two; the combos take their position from the tags, the
    // text box its content from the grid.
    const FlexGridModel &g = grid();
    const int row = g.Row();
    switch (g.Col()) {
    case Plan::colPriority:
        m_frame.text1Visible = m_frame.imageCombo2Visible = false;
        m_frame.imageCombo1Visible = true;
        m_frame.cmbPriority = int(Plan::tagNumber(m_plan->tag(1, row)));
        break;
    case Plan::colLaunchType:
        m_frame.text1Visible = m_frame.imageCombo1Visible = false;
        m_frame.imageCombo2Visible = true;
        m_frame.cmbSprjType = int(Plan::tagNumber(m_plan->tag(2, row)));
        break;
    case Plan::colName:
        m_frame.imageCombo1Visible = m_frame.imageCombo2Visible = false;
        m_frame.text1Visible = true;
        m_frame.text1 = g.TextMatrix(row, Plan::colName);
        break;
    default:
        m_frame.text1Visible = m_frame.imageCombo1Visible = false;
        break;
    }
}

bool PlanController::MSFlexGrid1_KeyUp(int keyCode, int shift)
{
    // Returns true when the key was used. An error counts as used too, since its message has been
    // shown.
    try {
        // Shift is 1 and Alt is 4 in VB's shift state; 13 is Enter, 38 and 40 are the up and down
        // arrows.
        if (shift == 1 && keyCode == 13) {
            Launch();
            return true;
        }
        if (shift == 4 && keyCode == 38) {
            mnuSubprjEditUp_Click();
            return true;
        }
        if (shift == 4 && keyCode == 40) {
            mnuSubprjEditDown_Click();
            return true;
        }
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка № %1 в пп frmSprj.MSFlexGrid1_KeyUp\r\n%2").arg(e.number()).arg(e.description()),
                      Boxes::vbOKOnly);
        return true;
    }
    return false;
}

void PlanController::Text1_Change(const QString &text)
{
    // Each change goes to the grid and the tag at once, so no later step has to confirm the edit.
    const int row = grid().Row();
    m_frame.text1 = text;
    grid().setTextMatrix(row, Plan::colName, text);
    m_plan->setTag(Plan::colName, row, text);
}

void PlanController::Text1_Escape()
{
    // Closes the editor and keeps what was typed.
    m_frame.text1Visible = false;
    fillFirstTaskDefaults();
    emit frameChanged();
    emit focusGrid();
}

void PlanController::fillFirstTaskDefaults()
{
    PlanModel &p = *m_plan;
    FlexGridModel &g = p.grid();
    const int row = g.Row();
    // Applies to a plan's sole task when it has a name but no start or end date and its state is
    // 0. Such a task came from an empty plan and not from mnuSubprjEditNew_Click, which sets the
    // dates itself.
    if (g.Rows() == 2 && m_frame.txtDataEnd.isEmpty() && m_frame.txtDataStart.isEmpty()
        && Plan::tagNumber(p.tag(Plan::colState, row)) == 0 && !m_frame.text1.isEmpty()) {
        const double now = Vb::Now();
        g.setTextMatrix(row, Plan::colStart, PlanDates::text(now));
        // VB dates count days, so adding 1 means the same time tomorrow.
        g.setTextMatrix(row, Plan::colEnd, PlanDates::text(now + 1));
        g.setTextMatrix(row, Plan::colLastStart, QString());
        setDateField(0, g.TextMatrix(row, Plan::colStart));
        setDateField(1, g.TextMatrix(row, Plan::colEnd));
        g.setTextMatrix(row, Plan::colState, Plan::kWaiting);
        p.redimTags(g.Cols(), 2);
        p.setTag(Plan::colState, row, 0);
        p.setTag(Plan::colLaunchType, row, 0);
        MSFlexGrid1_EnterCell();
        p.setPriority(0);
        p.setLaunchType(0);
    }
}

void PlanController::ImageCombo1_Click(int itemIndex1)
{
    // The list counts from 1 and the stored priority from 0; item 0 means no choice and changes
    // nothing.
    const int i = itemIndex1 - 1;
    if (i < 0)
        return;
    m_plan->setPriority(i);
    m_frame.imgPrior = i + 1;
    m_frame.imageCombo1Visible = false;
    emit frameChanged();
}

void PlanController::ImageCombo2_Click(int itemIndex1)
{
    const int i = itemIndex1 - 1;
    if (i < 0)
        return;
    try {
        // The setter may raise. The picture then keeps its old value, and the combo is hidden
        // either way.
        m_plan->setLaunchType(i);
        m_frame.imgSprjType = i + 1;
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QString::number(e.number()) + e.description(), Boxes::vbOKOnly);
    }
    m_frame.imageCombo2Visible = false;
    emit frameChanged();
}

void PlanController::setDateField(int field, const QString &text)
{
    // Fields 0, 1 and 2 are start, end and last start, in the order of the grid columns from
    // colStart on. Passing the text to txtDate_Change stores it just as typing would.
    QString *fields[3] = {&m_frame.txtDataStart, &m_frame.txtDataEnd, &m_frame.txtDataLastStart};
    *fields[field] = text;
    txtDate_Change(field, text);
}

void PlanController::txtDate_Change(int field, const QString &text)
{
    QString *fields[3] = {&m_frame.txtDataStart, &m_frame.txtDataEnd, &m_frame.txtDataLastStart};
    *fields[field] = text;
    const int row = grid().Row();
    // Row 0 holds titles and must not receive a date.
    if (row < 1)
        return;
    // A field that shows the cell as it is leaves its value (a date finer than its text) alone.
    if (grid().TextMatrix(row, Plan::colStart + field) == text && !Plan::tagIsEmpty(m_plan->tag(Plan::colStart + field, row)))
        return;
    grid().setTextMatrix(row, Plan::colStart + field, text);
    // The tag takes the text itself here, while a new task stores a number, so readers of date
    // tags must accept both.
    m_plan->setTag(Plan::colStart + field, row, text);
}

void PlanController::txtDate_Escape(int field)
{
    const QString *fields[3] = {&m_frame.txtDataStart, &m_frame.txtDataEnd, &m_frame.txtDataLastStart};
    double d = 0;
    // Checked on leaving the field, because a half-typed date is stored at each change.
    if (!PlanDates::parse(*fields[field], d)) {
        static const char *names[3] = {"Начать", "Завершить", "Последний запуск"};
        Boxes::MsgBox(QStringLiteral("В поле ''%1'' введена неверная дата").arg(QString::fromUtf8(names[field])),
                      Boxes::vbCritical);
        // An unreadable date is replaced by the present moment, in the grid and the tag as well.
        setDateField(field, nowText());
    }
    m_frame.text1Visible = false;
    emit frameChanged();
    emit focusGrid();
}

void PlanController::cmdDate_Click(int index)
{
    // Opens the date picker with the field's date and writes the answer back as text. Index 0 is
    // the start date; another index is treated as the end date here.
    DatePick pick;
    pick.caption = index == 0 ? QStringLiteral("Ввод Даты начала Задачи Плана")
                              : QStringLiteral("Ввод Даты завершения Задачи Плана");
    const QString text = index == 0 ? m_frame.txtDataStart : m_frame.txtDataEnd;
    QDateTime at = QDateTime::currentDateTime();
    // Built again from whole seconds to drop the milliseconds.
    at = QDateTime(at.date(), QTime(at.time().hour(), at.time().minute(), at.time().second()));
    if (!text.isEmpty()) {
        double d = 0;
        if (PlanDates::parse(text, d)) {
            at = Vb::FromVbDate(d);
        } else {
            for (int i = 0; i < 6; ++i)
                Boxes::moduleError(QStringLiteral("frmSprj.cmdDate_click"), Vb::errTypeMismatch,
                                   Vb::errorDescription(Vb::errTypeMismatch));
            // With an invalid moment the parts of pick keep their defaults, and the picker still
            // opens.
            at = QDateTime();
        }
    } else if (index == 1) {
        // An empty end date proposes the same time tomorrow, and an empty start date the present
        // moment.
        at = at.addDays(1);
    }
    if (at.isValid()) {
        pick.day = at.date().day();
        pick.month = at.date().month();
        pick.year = at.date().year();
        pick.hour = at.time().hour();
        pick.minute = at.time().minute();
        pick.second = at.time().second();
    }
    // Without a picker, or when it is cancelled, the task keeps its date.
    if (!m_datePicker || !m_datePicker(pick))
        return;
    bool okH = false, okM = false, okS = false;
    // The time comes back as typed text, so it is converted here; blanks around the digits are
    // allowed.
    const int h = pick.hourText.trimmed().toInt(&okH), mi = pick.minuteText.trimmed().toInt(&okM),
              s = pick.secondText.trimmed().toInt(&okS);
    // Rejects texts that are not numbers and values outside the clock or calendar, such as hour 25
    // or 31 April.
    if (!okH || !okM || !okS || !QTime(h, mi, s).isValid() || !QDate(pick.year, pick.month, pick.day).isValid()) {
        Boxes::moduleError(QStringLiteral("frmSprj.cmdDate_click"), Vb::errTypeMismatch,
                           Vb::errorDescription(Vb::errTypeMismatch));
        return;
    }
    // VB's General Date leaves out a midnight time, and leaves out the date for day zero, 30
    // December 1899. Formatting the two halves apart and joining them gives a text with both.
    const QString dateText = Vb::FormatDate(QDateTime(QDate(pick.year, pick.month, pick.day), QTime(0, 0)),
                                            QStringLiteral("General Date"));
    const QString timeText = Vb::FormatDate(QDateTime(QDate(1899, 12, 30), QTime(h, mi, s)), QStringLiteral("General Date"));
    setDateField(index, dateText + u' ' + timeText);
    emit frameChanged();
}

void PlanController::cmdPrjNav_Click()
{
    ProjectChoice c;
    c.Action = 0;
    c.Path = m_plan->Path;
    const bool ok = m_host.SelectProject(c);
    // A cancelled choice or an empty name leaves the task unchanged; the frame is refreshed in
    // either case.
    if (ok && !c.FName.isEmpty()) {
        const int row = grid().Row();
        grid().setTextMatrix(row, Plan::colTarget, c.FName);
        grid().setTextMatrix(row, Plan::colTargetExt, c.ExtFile);
        m_plan->setTag(Plan::colTarget, row, c.FName);
        m_plan->setTag(Plan::colTargetExt, row, c.ExtFile);
        // The kind is kept in the tag alone; the name and extension also go to the grid.
        m_plan->setTag(Plan::colKind, row, int(c.prjType));
        m_frame.txtPrjName = c.FName;
        // The row's position in the name table still belongs to the old target and has to be
        // looked up again.
        RefreshTargetNames();
    }
    MSFlexGrid1_EnterCell();
}

void PlanController::cmdInputUrl_Click()
{
    const int row = grid().Row();
    // An address already stored is offered for editing; the target of another kind is not an
    // address, so the box starts empty.
    const QString initial = int(Plan::tagNumber(m_plan->tag(Plan::colKind, row))) == Plan::kindWeb
                                ? tagText(m_plan->tag(Plan::colTarget, row)) : QString();
    const QString t = m_host.InputUrl(initial).trimmed();
    // The task stores one line with a plain scheme; anything else is refused with its reason.
    const QString problem = t.isEmpty() ? QString() : TypedAddress::problem(t);
    if (!problem.isEmpty())
        Boxes::MsgBox(problem, Boxes::vbExclamation);
    // An empty answer changes nothing and brings no message.
    if (!t.isEmpty() && problem.isEmpty()) {
        grid().setTextMatrix(row, Plan::colTarget, t);
        grid().setTextMatrix(row, Plan::colTargetExt, QString());
        m_plan->setTag(Plan::colTarget, row, t);
        m_plan->setTag(Plan::colTargetExt, row, QString());
        m_plan->setTag(Plan::colKind, row, int(Plan::kindWeb));
        // An address has no display name; one of the target it replaces would stay shown.
        grid().setTextMatrix(row, Plan::colNameIndex, QStringLiteral("0"));
    }
    MSFlexGrid1_EnterCell();
}

// --- task commands -------------------------------------------------------------------------

void PlanController::applyRowPictures(int row)
{
    // The priority and type setters take no row, so the row must be made current first. It stays
    // current afterwards.
    grid().setRow(row);
    m_plan->setPriority(int(Plan::tagNumber(m_plan->tag(Plan::colPriority, row))));
    m_plan->setLaunchType(int(Plan::tagNumber(m_plan->tag(Plan::colLaunchType, row))));
}

void PlanController::mnuSubprjEditNew_Click()
{
    PlanModel &p = *m_plan;
    FlexGridModel &g = p.grid();
    m_frame.text1Visible = false;
    // The new task goes directly below the current one. Row is at most Rows - 1, so n is within
    // AddItem's range.
    const int n = g.Row() + 1;
    try {
        g.AddItem(QString(), n);
        const double now = Vb::Now();
        g.setTextMatrix(n, Plan::colStart, PlanDates::text(now));
        g.setTextMatrix(n, Plan::colEnd, PlanDates::text(now + 1));
        g.setTextMatrix(n, Plan::colLastStart, QString());
        g.setTextMatrix(n, Plan::colState, Plan::kWaiting);
        // Gives the tags a row to match the grid's. Until then row n's tags belong to the task
        // just pushed down, so the setTag calls must follow.
        p.CellTagAdd(n);
        p.setTag(Plan::colState, n, 0);
        p.setTag(Plan::colLaunchType, n, 0);
        p.setTag(Plan::colName, n, QString());
        // The tag keeps the full number, while the grid has the date as text.
        p.setTag(Plan::colStart, n, now);
        p.setTag(Plan::colEnd, n, now + 1);
        p.setTag(Plan::colKind, n, 0);
        // The setters below and setCellAlignment work on the current cell, so it is moved before
        // each use.
        g.setRow(n);
        p.setPriority(0);
        p.setLaunchType(0);
        g.setCol(0);
        g.setCellAlignment(0);
        p.Renum(n - 1);
        MSFlexGrid1_EnterCell();
        g.setRow(n);
        // The double-click handler chooses its editor by the current column, so this opens the
        // name for typing.
        g.setCol(Plan::colName);
        g.setCellAlignment(0);
        MSFlexGrid1_DblClick();
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка № %1 в пп frmSprj.mnuSubprjEditNew_click\r\n%2").arg(e.number()).arg(e.description()),
                      Boxes::vbOKOnly);
    }
    emit frameChanged();
}

void PlanController::mnuSubprjEditDel_Click()
{
    PlanModel &p = *m_plan;
    FlexGridModel &g = p.grid();
    m_frame.text1Visible = false;
    // RowSel may lie above or below Row, depending on the direction of the selection. Both ends
    // are read before the loop, since MSFlexGrid1_EnterCell resets RowSel.
    const int hi = std::max(g.Row(), g.RowSel()), lo = std::min(g.Row(), g.RowSel());
    // From the bottom up, so a removal does not renumber rows still to come: a selection of 2 to 4
    // goes 4, 3, 2.
    for (int r = hi; r >= lo; --r) {
        if (g.Rows() > 2) {
            g.RemoveItem(r);
            // Removes the matching tags before the frame is rebuilt; otherwise rows below r would
            // be read with their neighbour's tags.
            p.CellTagRemove(r);
            MSFlexGrid1_EnterCell();
            p.Renum(r - 1);
        } else {
            // The grid must keep one task row, and RemoveItem would raise 30015, so the last task
            // is emptied instead.
            for (int c = 1; c <= g.Cols() - 2; ++c) {
                g.setTextMatrix(1, c, QString());
                p.setTag(c, 1, 0);
            }
            g.setTextMatrix(1, Plan::colState, Plan::kWaiting);
            MSFlexGrid1_EnterCell();
        }
    }
    emit frameChanged();
}

// Exchanges two task rows: their tags, texts (the number column stays), heights and pictures.
void PlanController::swapRows(int n, int m)
{
    // Both rows must be task rows, which the two callers ensure. Cell pictures are not exchanged
    // but set anew from the swapped tags.
    FlexGridModel &g = grid();
    const double h = g.RowHeight(n);
    for (int c = 0; c < g.Cols(); ++c) {
        const QVariant t = m_plan->tag(c, n);
        m_plan->setTag(c, n, m_plan->tag(c, m));
        m_plan->setTag(c, m, t);
        // The text of column 0 is the task's number and belongs to the position, not to the task.
        if (c >= 1) {
            const QString s = g.TextMatrix(n, c);
            g.setTextMatrix(n, c, g.TextMatrix(m, c));
            g.setTextMatrix(m, c, s);
        }
    }
    g.setRowHeight(n, g.RowHeight(m));
    g.setRowHeight(m, h);
    // The order matters: the row handled last stays current. Moving task 3 up calls swapRows(3,
    // 2), and row 2, where the task now stands, ends up current.
    applyRowPictures(n);
    applyRowPictures(m);
    MSFlexGrid1_EnterCell();
}

void PlanController::mnuSubprjEditUp_Click()
{
    const int n = grid().Row();
    // Row 1 is the first task; above it are the titles.
    if (n > 1)
        swapRows(n, n - 1);
}

void PlanController::mnuSubprjEditDown_Click()
{
    const int n = grid().Row();
    if (n < grid().Rows() - 1)
        swapRows(n, n + 1);
}

void PlanController::mnuSprjTaskStatReady_Click()
{
    const int n = grid().Row();
    // Switches between done (2) and waiting (0). A state other than 2 becomes done first.
    if (Plan::tagNumber(m_plan->tag(Plan::colState, n)) != 2) {
        m_plan->setTag(Plan::colState, n, 2);
        grid().setTextMatrix(n, Plan::colState, Plan::kDoneMark);
    } else {
        m_plan->setTag(Plan::colState, n, 0);
        grid().setTextMatrix(n, Plan::colState, Plan::kWaiting);
    }
}

void PlanController::mnuSubprjEditClearActivePrj_Click()
{
    const int n = grid().Row();
    grid().setTextMatrix(n, Plan::colTarget, QString());
    grid().setTextMatrix(n, Plan::colTargetExt, QString());
    m_plan->setTag(Plan::colTarget, n, QString());
    m_plan->setTag(Plan::colTargetExt, n, QString());
    m_frame.txtPrjName.clear();
    // With kindFile and both texts empty, the refresh below ends in extensionKey and shows the
    // "noprj" picture.
    m_plan->setTag(Plan::colKind, n, int(Plan::kindFile));
    // The target's display name goes with it (a reload finds none for an empty name either).
    grid().setTextMatrix(n, Plan::colNameIndex, QStringLiteral("0"));
    MSFlexGrid1_EnterCell();
}

void PlanController::mnuSprjEditCopy_Click() { TaskClipboard::copy(*m_plan); }

void PlanController::mnuSprjEditPaste_Click()
{
    if (!TaskClipboard::paste(*m_plan))
        return;
    // The launch-type setter names the type it set last: that of the last task pasted, the current row.
    const int t = int(Plan::tagNumber(m_plan->tag(Plan::colLaunchType, grid().Row())));
    if (t >= 0 && t < Plan::launchTypeItems().size())
        m_frame.lblTypePrj = Plan::launchTypeItems()[t];
    emit frameChanged();
}

// Field 2 is the last start; the text reaches the grid and the tag of the current row.
void PlanController::stampLastStart() { setDateField(2, nowText()); }

void PlanController::Launch()
{
    PlanModel &p = *m_plan;
    FlexGridModel &g = p.grid();
    const int n = g.Row();
    // A task marked done is neither shown on the card nor started.
    if (Plan::tagNumber(p.tag(Plan::colState, n)) == 2)
        return;
    TaskCard &card = TaskCard::instance();
    // The card shares the plan and can test whether a plan window is still loaded. Its fields are
    // filled before Show().
    card.attach(m_plan, &m_host, [] { return PlanController::loaded() != nullptr; });
    card.EditTask = false;
    card.setText(tagText(p.tag(Plan::colName, n)));
    card.taskNumber = qint16(n);
    card.Path = p.Path;
    card.prjExt = tagText(p.tag(Plan::colTargetExt, n));
    card.prjName = tagText(p.tag(Plan::colTarget, n));
    card.prjType = qint16(Plan::tagNumber(p.tag(Plan::colKind, n)));
    card.Show();
    emit focusGrid();
    const QString name = g.TextMatrix(n, Plan::colTarget);
    // A task without a target shows its card and starts nothing.
    if (name.isEmpty())
        return;
    const QString base = Q().PathAndSlash(p.Path);
    const QString ext = g.TextMatrix(n, Plan::colTargetExt);
    const int kind = int(Plan::tagNumber(p.tag(Plan::colKind, n)));
    // Looks for a panel item with the task's name and the wanted key. A hit with another key, say
    // at 3, continues from 4. Returns the position, -1 when the host finds no further item, or 0
    // when the last hit was the panel's end.
    auto findItem = [&](const QString &wanted) -> int {
        int pos = 1;
        while (pos <= m_host.PanelItemCount()) {
            QString key;
            const int i = m_host.FindPanelItem(name, pos, key);
            if (i == 0)
                return -1;  // nothing found
            if (key == wanted)
                return i;
            pos = i + 1;
        }
        return 0;  // passed the end
    };
    switch (kind) {
    case Plan::kindFolder: {
        const QString target = base + name;
        // A missing folder ends the launch without a new last start date.
        if (!Fso::FolderExists(target))
            return;
        m_host.setPar_dir({});
        m_host.setRoot_dir({});
        m_host.setTemplate(QStringLiteral("*.*"));
        m_host.setDir1Path(target);
        // Stamped before the close request, so that a save made on closing includes the date.
        stampLastStart();
        emit closeRequested();
        break;
    }
    case Plan::kindWork:
    case Plan::kindRelative: {
        const bool work = kind == Plan::kindWork;
        // The panel is searched below, so it is first brought out of another folder or a parent
        // folder if it shows one.
        if (m_host.Dir1Path() != p.Path || !m_host.Par_dir().isEmpty()) {
            m_host.setPar_dir({});
            m_host.setRoot_dir({});
            m_host.setTemplate(QStringLiteral("*.*"));
            m_host.setWN(QStringLiteral("-1"));
            if (work)
                m_host.Navigate(p.Path, QStringLiteral("*.*"), 1, 0);
            else
                m_host.Navigate(m_host.Dir1Path(), QString(), 0, 0);
        }
        const int i = findItem(work ? QStringLiteral("Work") : QStringLiteral("Relative"));
        // -1 ends the launch for both kinds. 0 ends it for a relative project alone; a work
        // project goes on and gets its date without an item being opened.
        if (i < 0 || (!work && i == 0))
            return;
        if (i > 0) {
            m_host.SelectPanelItem(i);
            m_host.ListView1_DblClick(1);
            m_host.FocusMainWindow();
        }
        stampLastStart();
        if (!work)
            emit closeRequested();
        break;
    }
    case Plan::kindFile:
    case Plan::kindApp:
        // An application's file lies in the Cache folder: the name "report" with extension "doc"
        // becomes Cache\report.doc under the plan's folder, and a plain file lacks the Cache part.
        m_host.ExecuteEx(base + (kind == Plan::kindApp ? QStringLiteral("Cache\\") : QString()) + name
                             + (ext.isEmpty() ? QString() : u'.' + ext),
                         1, 1);
        stampLastStart();
        break;
    case Plan::kindPackage:
        stampLastStart();
        // The package is identified by the extension tag; the target name merely had to be
        // non-empty to get here.
        m_host.RunPackage(p.Path, tagText(p.tag(Plan::colTargetExt, n)));
        break;
    case Plan::kindWeb:
        emit minimizeRequested();
        m_host.SetStatusCommand({});
        stampLastStart();
        m_host.OpenInBrowser(tagText(p.tag(Plan::colTarget, n)));
        Vb::DoEvents();
        break;
    default:
        break;
    }
    emit frameChanged();
}

// --- plan menu -----------------------------------------------------------------------------

void PlanController::MenuPlans()
{
    const QString base = Q().PathAndSlash(m_plan->Path);
    QStringList files;
    const QDir dir(WinPath::toNative(m_plan->Path));
    // Hidden and system files are listed too, so a plan file with such an attribute still appears.
    for (const QString &f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (Vb::MaskMatch(WinPath::fromNative(f).section(u'\\', -1), QStringLiteral("subprj*.dat")))
            files << WinPath::fromNative(dir.filePath(f)).section(u'\\', -1);
    // With no plan file the items go; the list of files, the counters and the browser stay.
    m_planItems.clear();
    if (files.isEmpty()) {
        emit menuChanged();
        return;
    }
    // m_planFiles and m_planItems share one order, and the menu index of a plan is its place there
    // plus 1.
    m_planFiles = files;
    for (int k = 0; k < files.size(); ++k) {
        PlanItem item;
        item.file = files[k];
        item.caption = SubPrj::ReadPlanTitle(base + files[k]);
        item.checked = files[k] == m_plan->sFileName;
        if (item.checked)
            m_lblPlNumber = QString::number(k + 1);
        m_planItems.append(item);
    }
    // The up-down control counts plans from 1, so its highest value is the number of files.
    m_upDownMax = int(files.size());
    m_lblPlansCount = QStringLiteral("Всего Планов: %1").arg(files.size());
    emit menuChanged();
}

void PlanController::reloadWith()
{
    // Texts and tags are emptied together so that none of the old plan remains. The titles in row
    // 0 go as well, and Form_Load writes them again.
    grid().Clear();
    m_plan->clearTags();
    Form_Load();
}

void PlanController::mnuSprjOpenPlan_Click(int index)
{
    // Saves under the old file name, so it must come before sFileName changes. It also happens
    // when the index turns out to be invalid.
    SavePlanOnLeave();
    if (index < 1 || index > m_planFiles.size())
        return;
    // The index counts from 1: index 1 opens m_planFiles[0].
    m_plan->sFileName = m_planFiles[index - 1];
    grid().Clear();
    m_plan->clearTags();
    MenuPlans();
    for (int k = 0; k < m_planItems.size(); ++k)
        m_planItems[k].checked = k + 1 == index;
    Form_Load();
    emit layoutRequested();
    // Keeps the up-down control at the plan just opened, also when it was chosen from the menu.
    m_upDownValue = index;
    emit menuChanged();
}

void PlanController::UpDown1_Click() { mnuSprjOpenPlan_Click(m_upDownValue); }

void PlanController::mnuSprjNew_Click()
{
    const QString answer = Boxes::InputBox(QStringLiteral("Введите имя Плана"), QStringLiteral("Ввод имени Плана"),
                                           QStringLiteral("План Работы"));
    // Cancelling and an empty name both leave the current plan open.
    if (answer.isEmpty())
        return;
    PlanModel &p = *m_plan;
    // The old plan is written while its title and file name are still in place.
    SaveSubPrj(p.Path, p.sFileName, p.sTitle);
    p.sTitle = answer;
    m_frame.caption = relCaption();
    qint32 index = 0;
    // Form_Load keeps a file name and title that are already set, so both are chosen before it
    // runs.
    p.sFileName = SubPrj::FreePlanFileName(p.Path, index);
    p.RemoveAllRows();
    Form_Load();
}

void PlanController::mnuSprjOpenBrowse_Click()
{
    ProjectChoice c;
    c.Action = 1;
    c.sFile = m_plan->sFileName;
    c.Path = m_plan->Path;
    // An empty file name makes OpenPlan return at once, so a cancelled choice changes nothing.
    if (!m_host.SelectProject(c))
        c.sFile.clear();
    OpenPlan(c);
}

void PlanController::OpenPlan(ProjectChoice &c)
{
    if (c.sFile.isEmpty())
        return;
    PlanModel &p = *m_plan;
    // Choosing the plan that is already open does not reload it. File, folder and title must all
    // be equal.
    if (m_open && c.sFile == p.sFileName && c.Path == p.Path && c.sTitle == p.sTitle)
        return;
    // The plan's names still point to the old file here; they are replaced below.
    if (m_open)
        SaveSubPrj(p.Path, p.sFileName, p.sTitle);
    // Form_Load takes the folder from the host, so the host has to be moved before reloadWith.
    m_host.setDir1Path(c.Path);
    p.sTitle = c.sTitle;
    p.sFileName = c.sFile;
    if (m_host.Par_dir().isEmpty())
        m_host.SelectPlanItem(p.sFileName);
    reloadWith();
    MenuPlans();
    emit layoutRequested();
}

void PlanController::mnuSprjSave_Click()
{
    // Writes without the checks of SavePlanOnLeave, so an empty plan is saved too.
    PlanModel &p = *m_plan;
    SaveSubPrj(p.Path, p.sFileName, p.sTitle);
}

void PlanController::mnuSprjSaveAs_Click()
{
    ProjectChoice c;
    c.Action = 4;
    c.Path = m_host.Dir1Path();
    if (!m_host.SelectProject(c) || c.sTitle.isEmpty())
        return;
    PlanModel &p = *m_plan;
    // The new folder is set first because the free file name is looked for in it. The plan then
    // goes on under the new file.
    p.Path = c.Path;
    // Keeps the host in the plan's folder, from which a later Form_Load takes the path.
    m_host.setDir1Path(p.Path);
    p.sTitle = c.sTitle;
    qint32 index = 0;
    p.sFileName = SubPrj::FreePlanFileName(p.Path, index);
    m_frame.caption = relCaption();
    SaveSubPrj(p.Path, p.sFileName, p.sTitle);
    emit frameChanged();
}

void PlanController::mnuSprjSaveRez_Click()
{
    // The copy goes to the archive folder under the same relative path as the host's current
    // folder.
    const QString rel = Q().Rel_Path(m_host.Dir1Path(), m_host.prj());
    QString folder = m_host.ArcPrj() + u'\\' + rel;
    // Separate variables, because SaveSubPrj writes its default names into them and the plan must
    // keep its own.
    QString file, title;
    // A copy in the archive says nothing about the plan's own file, so the refused state is put
    // back as it was.
    const bool wasRefused = m_refusedFile;
    SaveSubPrj(folder, file, title);
    m_refusedFile = wasRefused;
}

void PlanController::mnuSprjHelp_Click()
{
    HelpPages::Show(m_host.AppPath(), QStringLiteral("Tovrel"), QStringLiteral("Plan.htm"));
}

void PlanController::setTitleFromProperties(const QString &title)
{
    m_plan->sTitle = title;
    // Shows the title alone, without the folder in brackets that relCaption adds.
    m_frame.caption = title;
    emit frameChanged();
}
