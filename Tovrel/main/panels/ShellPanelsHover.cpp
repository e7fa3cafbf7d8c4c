#include "Tovrel/main/panels/ShellPanels.h"

// Hover information of the panels: the texts come from PanelHover; this source moves them into
// the status bar and the tips and wires the pointer moves.

#include "Druve/ArcFileTable.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Twips.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

namespace {

// A panel shown under the resting pointer (the main window's first show, a view switched under
// it) or entered by it: what lies under the pointer is shown at once, as a move there would.
class HoverOnArrival : public QObject {
public:
    HoverOnArrival(QObject *parent, std::function<void(QPoint)> hover) : QObject(parent), m_hover(std::move(hover)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Enter) {
            // Once the handler that showed the panel has returned.
            QPointer<QWidget> viewport(static_cast<QWidget *>(watched));
            QTimer::singleShot(0, this, [this, viewport] {
                if (!viewport || !viewport->isVisible() || QApplication::mouseButtons() != Qt::NoButton)
                    return;
                // One look at the pointer: on X each is a round trip to the server.
                const QPoint pointer = QCursor::pos();
                if (viewport->rect().contains(viewport->mapFromGlobal(pointer)))
                    m_hover(pointer);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QPoint)> m_hover;
};

} // namespace

void ShellPanels::connectHoverDrag()
{
    for (int p = 1; p <= 4; ++p) {
        Forms::ListView *lv = list(p);
        if (!lv)
            continue;
        auto *arrival = new HoverOnArrival(this, [this, p, lv = QPointer<Forms::ListView>(lv)](QPoint pointer) {
            if (!lv)
                return;
            const QPoint at = lv->mapFromGlobal(pointer);
            ListView1_MouseMove(p, 0, 0, Forms::Twips::fromPixelsX(at.x()), Forms::Twips::fromPixelsY(at.y()));
        });
        // Pointer moves reach the panel also with no button held.
        for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(lv->iconView()),
                                     static_cast<QAbstractItemView *>(lv->reportView())})
            if (v) {
                v->viewport()->setMouseTracking(true);
                v->viewport()->installEventFilter(arrival);
            }
        connect(lv, &Forms::ListView::MouseMove, this,
                [this, p](int Button, int Shift, double x, double y) { ListView1_MouseMove(p, Button, Shift, x, y); });
    }
}

PanelHover::Panel ShellPanels::HoverPanel(int n)
{
    PanelHover::Panel h;
    Forms::ListView *lv = list(n);
    const PanelState &ps = panel[size_t(n)];
    const ShellState &st = state();
    h.number = n;
    h.view = lv ? lv->View() : 0;
    h.largeIconOnly = ps.largeIconOnly != 0;
    h.progressVisible = m_form.ProgressBar1() && m_form.ProgressBar1()->isVisible();
    h.folder = Get_Path(n);
    if (ps.altFolders)
        h.altFolders = *ps.altFolders;
    h.packNumber = ps.packNumber;
    h.archive = GetArcFlag(n) != 0;
    if (h.archive && (n == 1 || n == 4)) {
        try {
            ArcFileTable &reader = archives().arcFO(n);
            h.arcTitle = reader.Ftitle();
            h.arcPath = reader.aPath();
        } catch (const Vb::VbError &) {
        }
    }
    h.ftp = ps.ftpConnected;
    if (PanelSource *site = h.ftp ? sourceOf(n) : nullptr)
        h.ftpFolder = site->folder(n);
    h.ieCache = ps.ieCache;
    if (h.ieCache && cacheAddress) {
        h.ieFolder = [this](int k) { return cacheAddress(true, k); };
        h.ieEntry = [this](int k) { return cacheAddress(false, k); };
    }
    h.statusText = ps.statusText;
    h.statusTip = ps.statusToolTip;
    h.parDir = st.Par_dir;
    h.prj = st.prj;
    h.dirPath = st.DirPath;
    h.dirRoot = st.DirRoot;
    h.works = &Works;
    h.relatives = &RelativesList;
    h.diskName = [this, n](qint32 i, QString &name, QString &extension) {
        if (i < 1 || i > nnCount(n))
            return false;
        name = nnWinName(n, i);
        extension = nnWinExtension(n, i);
        return true;
    };
    return h;
}

void ShellPanels::HoverLookUps(PanelHover::Panel &h)
{
    h.appPath = m_form.appPath();
    h.mailKey = GetrProject(h.folder);
    h.inArchiveRoot = IsInsArcPrj();
}

void ShellPanels::ListView1_MouseMove(int index, int Button, int, double x, double y)
{
    // A held button belongs to dragging; hover only reads and never asks anything.
    Forms::ListView *lv = list(index);
    if (!lv || Button != 0)
        return;
    Forms::ListItem *item = lv->HitTest(x, y);
    PanelHover::Panel h = HoverPanel(index);
    PanelHover::Item it;
    if (item) {
        it.kind = lv->View() == Forms::ListView::lvwIcon ? item->Icon() : item->SmallIcon();
        it.text = item->Text();
        it.tag = item->Tag();
        for (int j = 1; j < int(it.sub.size()); ++j)
            it.sub[size_t(j)] = PanelRows::subText(lv, item, j);
    }
    PanelHover::Texts texts;
    try {
        HoverLookUps(h);
        texts = item ? PanelHover::overItem(h, it) : PanelHover::overSpace(h);
    } catch (const Vb::VbError &e) {
        texts.failure = PanelHover::Failure{e.number(), e.description(), false};
    }
    if (texts.field1)
        SetStatusText(QStringLiteral("Status"), *texts.field1);
    if (texts.field1Tip)
        if (Forms::Panel *status = StatusPanel(QStringLiteral("Status")))
            status->setToolTipText(*texts.field1Tip);
    if (texts.field2)
        SetStatusText(QStringLiteral("Command"), *texts.field2);
    if (texts.field3)
        SetStatusText(QStringLiteral("Size"), *texts.field3);
    if (texts.listTip)
        lv->setToolTipText(*texts.listTip);
    if (texts.itemTip && item)
        item->setToolTipText(*texts.itemTip);
    // A failed step ends the hover with its box, one at a time: moves while it is open show none.
    static bool boxOpen = false;
    if (texts.packMissing && !boxOpen) {
        boxOpen = true;
        Boxes::MsgBox(QStringLiteral("Ошибка: Пачка не найдена в базе"), Boxes::vbCritical);
        boxOpen = false;
    }
    if (texts.failure && !boxOpen) {
        boxOpen = true;
        const PanelHover::Failure &f = *texts.failure;
        if (f.mail)
            Boxes::msgError(f.number, QStringLiteral("ListView1_MouseMove"), f.description);
        else
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле ListView1_MouseMove \r\n") + QString::number(f.number) +
                          QStringLiteral("  ") + f.description);
        boxOpen = false;
    }
}
