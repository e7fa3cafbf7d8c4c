/*
 * Shows the recorded steps of one panel as rows of a list and sends the panel to the row that is
 * picked. List_Refresh() reads the history through the host and adds one row per step, so row
 * number and step number are the same. cmdGo_Click() depends on that when it turns the selected
 * row back into a step. The constructor makes the controls first, then fills the list and lays it
 * out, since both of those methods use the controls. The host is held by reference and must
 * outlive the window.
 */
#include "Tovrel/tools/frmHistory.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/panels/PanelCommandHost.h"

#include <QIcon>

namespace {

Forms::Picture themePicture(const char *names, const char *letter)
{
    return Forms::Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(QString::fromLatin1(names), QString::fromLatin1(letter), 16)));
}

// The window's least size; it is above the design size, so the window grows when first shown.
constexpr double kLeastWidth = 7380, kLeastHeight = 4320;
constexpr int kKeyF11 = 122;

} // namespace

frmHistory::frmHistory(PanelCommandHost &host, int index, QWidget *owner)
    : Forms::Form(QStringLiteral("frmHistory"), owner), pIndex(index), m_host(host)
{
    setCaption(QStringLiteral("История перемещений"));
    // Lets the form see F1 and F11 while the list or a button has the focus; the KeyDown handler
    // below relies on it.
    setKeyPreview(true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    ImageList1->Add(QStringLiteral("CloseFold"), themePicture("folder", "F"));
    ImageList1->Add(QStringLiteral("Work"), themePicture("folder-documents folder", "W"));
    ListView1 = AddControl<Forms::ListView>(QStringLiteral("ListView1"));
    ListView1->setIcons(ImageList1);
    ListView1->setSmallIcons(ImageList1);
    ListView1->Move(0, 0, 6900, 3915);
    ListView1->setView(3);
    ListView1->setFullRowSelect(true);
    ListView1->setHideSelection(false);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("Имя"), 2400);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("Путь"), 2680);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("Альтернативные пути"), 1820);
    // The buttons share one column at 6900, the right edge of the list. Only the tops given here
    // matter later, because onResize() sets the left edge again, and for cmdExit the top as well.
    auto button = [this](const QString &name, double top, const QString &tip, const char *icon, const char *letter) {
        auto *b = AddControl<Forms::CommandButton>(name);
        b->Move(6900, top, 375, 375);
        b->setToolTip(tip);
        b->setPicture(themePicture(icon, letter));
        return b;
    };
    cmdGo = button(QStringLiteral("cmdGo"), 0, QStringLiteral("Открыть выделенный каталог"), "go-jump go-next", "G");
    cmdGo->setDefaultButton(true);
    cmdRefresh = button(QStringLiteral("cmdRefresh"), 360, QStringLiteral("Обновить список"), "view-refresh", "R");
    cmdHelp = button(QStringLiteral("cmdHelp"), 720, QStringLiteral("Справка"), "help-contents help-browser", "?");
    cmdExit = button(QStringLiteral("cmdExit"), 3540, QStringLiteral("Закрыть"), "window-close application-exit", "X");
    cmdExit->setCancel(true);
    setWidth(7260);
    setHeight(3915);
    connect(cmdGo, &Forms::CommandButton::Click, this, &frmHistory::cmdGo_Click);
    connect(ListView1, &Forms::ListView::DblClick, this, &frmHistory::cmdGo_Click);
    // The focus goes back to the list so that the arrow keys work on the new rows at once.
    connect(cmdRefresh, &Forms::CommandButton::Click, this, [this] {
        List_Refresh();
        ListView1->setFocus();
    });
    connect(cmdHelp, &Forms::CommandButton::Click, this, &frmHistory::cmdHelp_Click);
    connect(cmdExit, &Forms::CommandButton::Click, this, [this] {
        // Unload() can be refused, and then the window stays. deleteLater() puts the deletion off
        // until the button's signal has finished, as the button is a child of this window.
        if (Forms::Unload(this))
            deleteLater();
    });
    connect(this, &Forms::Form::Resize, this, &frmHistory::onResize);
    connect(this, &Forms::Form::KeyDown, this, [this](int &KeyCode, int Shift) {
        // With Shift, Ctrl or Alt held the keys are left alone.
        if (Shift != 0)
            return;
        if (KeyCode == Forms::vbKeyF1)
            cmdHelp_Click();
        else if (KeyCode == kKeyF11 && WindowState() != Forms::vbMinimized)
            setWindowStateValue(WindowState() == Forms::vbMaximized ? Forms::vbNormal : Forms::vbMaximized);
    });
    List_Refresh();
    // The themed look, where the program has it.
    if (Dialogs::shell().themed()) {
        MakeGlimra &g = MakeGlimra::instance();
        for (Forms::CommandButton *b : {cmdExit, cmdGo, cmdHelp, cmdRefresh})
            g.MakeXPButton(b);
        g.MakeXPListview(ListView1);
    }
    // Places the list and buttons once without waiting for a Resize signal.
    onResize();
}

void frmHistory::List_Refresh()
{
    ListView1->ListItems().Clear();
    const NavigationHistory &h = m_host.state().history;
    cQuenta &q = cQuenta::instance();
    for (int step = 1; step <= h.Steps(); ++step) {
        const HistoryEntry &e = h.Entry(pIndex, step);
        // Stops at the first empty step instead of skipping it; a skipped step would shift the
        // later rows away from their step numbers.
        if (!e.occupied())
            break;
        QString path = e.Path;
        // A bare drive such as "C:" becomes "C:\" for the folder test and the name. The path
        // column below still shows e.Path as recorded.
        if (path.size() == 2 && path.endsWith(u':'))
            path += u'\\';
        QString text;
        QString icon;
        // A negative WorkNumber marks a plain folder step; zero and above is a work step.
        if (e.WorkNumber < 0) {
            icon = QStringLiteral("CloseFold");
            if (Fso::FolderExists(path)) {
                QString name = ShellNames::nnFolderDisplayName(path);
                if (name.isEmpty())
                    name = q.file_name(path) + (q.Ext_file(path).isEmpty() ? QString() : u'.' + q.Ext_file(path));
                text = e.ParDir.isEmpty() ? name : QStringLiteral(">>") + name;
            } else {
                text = (e.Kind == HistoryEntry::Unsorted ? QStringLiteral("Неотсортированные объекты") : path).trimmed();
            }
        } else {
            icon = QStringLiteral("Work");
            text = e.WorkName;
            if (!e.RootDir.isEmpty()) {
                const QString rel = q.Rel_Path(e.Path, e.RootDir);
                // The work's own root adds nothing to the name. With WorkName "Docs" and a
                // relative path "a\b" the row reads "Docs\a\b".
                if (!rel.isEmpty() && rel != QLatin1String("\\"))
                    text += u'\\' + rel;
            }
            text = text.trimmed();
        }
        Forms::ListItem *item = ListView1->ListItems().Add(0, {}, text, icon, icon);
        item->setSubItems(1, e.Path);
        item->setSubItems(2, e.AltFolders.join(QStringLiteral(" , ")));
    }
    const int current = h.HistoryStep(pIndex);
    // The list can be shorter than Steps() because of the break above, so the current step is
    // checked against the rows.
    if (current >= 1 && current <= ListView1->ListItems().Count())
        ListView1->setSelectedItem(ListView1->ListItems().Item(current));
}

void frmHistory::cmdGo_Click()
{
    if (ListView1->ListItems().Count() == 0 || !ListView1->SelectedItem())
        return;
    // The step must be set before executeHistory(), which is given only the panel's number.
    m_host.state().history.setHistoryStep(pIndex, ListView1->SelectedItem()->Index());
    Hide();
    m_host.executeHistory(pIndex);
    if (Forms::Unload(this))
        deleteLater();
}

void frmHistory::cmdHelp_Click()
{
    ShellHelpers::Help(cQuenta::instance().AppPath(), QStringLiteral("History.htm"));
}

void frmHistory::onResize()
{
    if (windowState() & Qt::WindowMinimized)
        return;
    // If setting a size here raises Resize again, the second pass finds the least size met and
    // changes nothing more.
    if (Height() < kLeastHeight)
        setHeight(kLeastHeight);
    if (Width() < kLeastWidth)
        setWidth(kLeastWidth);
    ListView1->setHeight(std::max(0.0, ScaleHeight() - ListView1->Top()));
    // The 480 leaves room for the 375 wide buttons and 105 for the window's frame: at the least
    // width of 7380 the list is 6900 wide and the buttons end at 7275.
    ListView1->setWidth(std::max(0.0, Width() - 480));
    const double left = ListView1->Left() + ListView1->Width();
    for (Forms::CommandButton *b : {cmdGo, cmdRefresh, cmdHelp, cmdExit})
        b->setLeft(left);
    cmdExit->setTop(std::max(0.0, ScaleHeight() - cmdExit->Height()));
}
