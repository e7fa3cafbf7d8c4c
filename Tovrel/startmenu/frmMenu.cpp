#include "Tovrel/startmenu/frmMenu.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/DataObject.h"
#include "Quenta/LAN.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelClipboard.h"
#include "Tovrel/startmenu/StartMenuFolders.h"

#include <cstdlib>

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

namespace StartMenu {

namespace {

constexpr int kIcon = 16;
constexpr int kGap = 12;   // between icon and caption, also the right margin

QPointer<frmMenu> &firstLevel()
{
    static QPointer<frmMenu> level;
    return level;
}

bool isCascadeKind(const QString &kind)
{
    return kind == QLatin1String("dir") || kind == QLatin1String("Work");
}

} // namespace

int &frmMenu::cascadeDelayMs()
{
    static int ms = 500;
    return ms;
}

frmMenu::frmMenu(StartMenuHost &host, const LevelSpec &spec, frmMenu *first, bool archiveItems,
                 const QString &archiveCaption)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_host(host), m_level(spec), m_first(first ? first : this), m_archiveItems(archiveItems),
      m_archiveCaption(archiveCaption),
      m_backupShown(archiveCaption != QStringLiteral("Восстановить из Архива"))
{
    setObjectName(QStringLiteral("frmMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The wait belongs to the level: a level that closes takes its pending opening with it.
    m_pendingTimer.setSingleShot(true);
    connect(&m_pendingTimer, &QTimer::timeout, this, &frmMenu::openPending);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        b->hide();
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { scrollPage(0); });
    connect(m_down, &QToolButton::clicked, this, [this] { scrollPage(1); });
    buildPopup();
}

frmMenu::~frmMenu()
{
    if (m_child)
        delete m_child.data();
}

void frmMenu::buildPopup()
{
    m_pop = new QMenu(QStringLiteral("Контекстное меню"), this);
    auto add = [this](const QString &name, const QString &caption, void (frmMenu::*slot)(int)) {
        QAction *a = m_pop->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(m_popupRow); });
        return a;
    };
    add(QStringLiteral("mnuPopOpen"), QStringLiteral("Открыть"), &frmMenu::openRow);
    m_pop->addSeparator();
    add(QStringLiteral("mnuPopCopy"), QStringLiteral("Копировать в буфер"), &frmMenu::copyRow);
    add(QStringLiteral("mnuPopPaste"), QStringLiteral("Вставить из буфера"), &frmMenu::pasteRow);
    add(QStringLiteral("mnuPopDel"), QStringLiteral("Удалить"), &frmMenu::deleteRow);
    QAction *cut = m_pop->addAction(QStringLiteral("Вырезать (удалить и поместить в буфер)"));
    cut->setObjectName(QStringLiteral("mnuPopCut"));
    cut->setEnabled(false);
    add(QStringLiteral("mnuPopRename"), QStringLiteral("Переименовать"), &frmMenu::renameRow);
    m_pop->addSeparator()->setObjectName(QStringLiteral("line2"));
    add(QStringLiteral("mnuPopArc"), m_archiveCaption, &frmMenu::archiveRow);
    add(QStringLiteral("mnuPopArcRes"), QStringLiteral("Резервное копирование"), &frmMenu::backupRow);
    m_pop->addSeparator()->setObjectName(QStringLiteral("line4"));
    add(QStringLiteral("mnuPopProp"), QStringLiteral("Свойства"), &frmMenu::propertiesRow);
}

int frmMenu::rowHeight() const
{
    return qMax(kIcon + 4, fontMetrics().height() + 4);
}

bool frmMenu::titled() const
{
    return !m_level.rows().isEmpty() && m_level.rows().constLast().kind == QLatin1String("Root");
}

int frmMenu::scrolledRows() const
{
    return int(m_level.rows().size()) - (titled() ? 1 : 0);
}

int frmMenu::visibleRows() const
{
    return qMax(1, (height() - (titled() ? rowHeight() : 0)) / rowHeight());
}

bool frmMenu::scrolls() const
{
    return m_up->isVisible();
}

int frmMenu::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const int h = rowHeight();
    if (titled() && y < h)
        return int(m_level.rows().size()) - 1;
    const int r = m_top + (y - (titled() ? h : 0)) / h;
    return r < scrolledRows() ? r : -1;
}

QRect frmMenu::rowRect(int row) const
{
    const int h = rowHeight();
    if (row < 0 || row >= m_level.rows().size())
        return {};
    if (titled() && row == m_level.rows().size() - 1)
        return QRect(0, 0, width(), h);
    const int top = (titled() ? h : 0) + (row - m_top) * h;
    if (row < m_top || top >= height())
        return {};
    return QRect(0, top, width(), h);
}

void frmMenu::setTitlePicture(const QIcon &picture)
{
    m_titlePicture = picture;
    update();
}

QIcon frmMenu::iconOf(int i) const
{
    static QHash<QString, QIcon> cache;
    const Row &row = m_level.rows().at(i);
    QString name;
    if (row.kind == QLatin1String("dir")) {
        name = QStringLiteral("folder");
    } else if (row.kind == QLatin1String("Work")) {
        name = QStringLiteral("folder-red");
    } else if (row.kind == QLatin1String("Root")) {
        if (!m_titlePicture.isNull())
            return m_titlePicture;
        name = QStringLiteral("start-here");
    } else {
        // A file shows its own icon.
        auto own = m_fileIcons.find(i);
        if (own == m_fileIcons.end()) {
            QImage picture;
            const QString file = m_level.objectPath(i);
            own = m_fileIcons.insert(i, !file.isEmpty() && cQuenta::instance().Icon_Extract2(file, picture, IconSize::Icon16)
                                            ? QIcon(QPixmap::fromImage(picture))
                                            : QIcon());
        }
        if (!own->isNull())
            return *own;
        name = row.kind.compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0 ||
                       row.kind.compare(QLatin1String("lnk"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("application-x-executable")
                   : QStringLiteral("text-x-generic");
    }
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, QIcon::fromTheme(name, style()->standardIcon(row.kind == QLatin1String("dir")
                                                                              ? QStyle::SP_DirIcon
                                                                              : QStyle::SP_FileIcon)));
    return *it;
}

void frmMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int h = rowHeight();
    const QPalette pal = palette();
    p.fillRect(QRect(0, 0, kIcon + kGap, height()), pal.color(QPalette::Button));
    QList<int> shown;
    if (titled())
        shown << int(m_level.rows().size()) - 1;
    for (int i = m_top; i < qMin(scrolledRows(), m_top + visibleRows() + 1); ++i)
        shown << i;
    for (int i : shown) {
        const Row &r = m_level.rows().at(i);
        const QRect band = rowRect(i).isNull() ? QRect(0, (titled() ? h : 0) + (i - m_top) * h, width(), h) : rowRect(i);
        if (i == m_current) {
            p.fillRect(band.adjusted(2, 0, -2, 0), pal.color(QPalette::Highlight));
            p.setPen(pal.color(QPalette::HighlightedText));
        } else {
            p.setPen(pal.color(QPalette::Text));
        }
        iconOf(i).paint(&p, QRect(4, band.top() + (h - kIcon) / 2, kIcon, kIcon));
        p.setFont(rowFont(i));
        const int textLeft = kIcon + kGap;
        const int right = scrolls() ? width() - m_up->width() - 4 : width() - 4;
        p.drawText(QRect(textLeft, band.top(), right - textLeft, h), Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(r.caption, Qt::ElideRight, right - textLeft));
        if (isCascadeKind(r.kind))
            p.drawText(QRect(0, band.top(), width() - 4, h), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("›"));
    }
    // A fixed single border without a title bar.
    p.setPen(pal.color(QPalette::WindowText));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmMenu::layoutButtons()
{
    // 1.25 icon widths wide, 1.5 icon heights high, at the right edge near the bottom of the
    // room: the up button 1.25 button heights above the down button.
    const int bw = kIcon * 5 / 4, bh = kIcon * 3 / 2;
    const int left = width() - bw * 3 / 2;
    const int downTop = qMax(bh * 5 / 4, qMin(m_buttonsBottom, height()) - rowHeight() - bh);
    m_down->setGeometry(left, downTop, bw, bh);
    m_up->setGeometry(left, downTop - bh * 5 / 4, bw, bh);
}

void frmMenu::placeAndShow(const QRect &anchor, bool besideAnchor, bool below)
{
    const QRect area = m_host.area();
    const QFontMetrics fm = fontMetrics();
    int w = 120;
    for (const Row &r : m_level.rows())
        w = qMax(w, fm.horizontalAdvance(r.caption) + kIcon + 3 * kGap + 12);
    w = qMin(w, qMax(120, area.width() / 2));
    const int rowH = rowHeight();
    const int need = int(m_level.rows().size()) * rowH;
    const int bar = m_host.statusBarHeight();
    const int usable = area.height() - bar * 3 / 2;  // the main window less 1.5 status bars
    int h = qMin(need, qMax(rowH, usable));
    int x, y;
    if (besideAnchor) {
        // Beside the parent row: to the right when it fits, else to the left, else the wider side.
        x = anchor.right() + 1;
        if (x + w > area.right() + 1) {
            if (anchor.left() - w >= area.left())
                x = anchor.left() - w;
            else if (area.right() - anchor.right() >= anchor.left() - area.left())
                w = area.right() - anchor.right();
            else {
                x = area.left();
                w = anchor.left() - area.left();
            }
        }
        // Down from the row when the rows fit, else up with the bottom two rows below the row's
        // top, else at the top or at the bottom of the usable height, whichever is nearer.
        const int Y = anchor.top() - area.top();
        const int up = Y - need + 2 * rowH;
        int top;
        if (Y >= 0 && Y + need <= usable)
            top = Y;
        else if (up >= 0 && up + need <= usable)
            top = up;
        else if (need <= area.height())
            top = std::abs(Y) <= std::abs(usable - std::abs(up + need)) ? 0 : usable - h;
        else
            top = 1;
        y = area.top() + qMax(0, top);
    } else {
        // A first level stands above its button (under it with below), its left edge on the
        // button's.
        x = anchor.left();
        y = below ? anchor.bottom() + 1 : anchor.top() - h;
        if (x + w > area.right() + 1)
            w = area.right() + 1 - x;
    }
    // The room below the level's top ends at the status bar; the height at 1.5 status bars.
    int room = area.bottom() + 1 - y - bar;
    int maxH = area.bottom() + 1 - y - bar * 3 / 2;
    if (!besideAnchor && !below && y < area.top()) {
        // A level that would start above the main window starts at its top and still ends at
        // its button: its rows begin with the first, the rest are reached by scrolling.
        y = area.top();
        room = qMin(anchor.top() - y, area.bottom() + 1 - y - bar);
        maxH = qMin(room, area.bottom() + 1 - y - bar * 3 / 2);
    }
    const bool tall = need > room;
    h = qMin(need, maxH);
    m_buttonsBottom = room;
    setGeometry(x, y, qMax(w, 40), qMax(h, rowH));
    m_up->setVisible(tall);
    m_down->setVisible(tall);
    layoutButtons();
    show();
    raise();
    activateWindow();
    setFocus();
}

void frmMenu::Big_frm(int bottom)
{
    const int need = int(m_level.rows().size()) * rowHeight();
    const int room = bottom - y();
    resize(width(), qMax(rowHeight(), qMin(need, room)));
    const bool tall = need > height();
    m_up->setVisible(tall);
    m_down->setVisible(tall);
    layoutButtons();
}

QFont frmMenu::rowFont(int row) const
{
    // The title row is bold and underlined.
    QFont f = font();
    const bool title = row >= 0 && row < m_level.rows().size() && m_level.rows().at(row).kind == QLatin1String("Root");
    f.setBold(title);
    f.setUnderline(title);
    return f;
}

QString frmMenu::shortcutTargetOf(int row) const
{
    const QString lnk = m_level.shortcutFile(row);
    return lnk.isEmpty() ? QString() : ShortcutTarget(lnk);
}

void frmMenu::hover(int row)
{
    if (m_mouseCancel || row < 0 || row >= m_level.rows().size())
        return;
    m_entered = true;
    if (m_current != row) {
        m_current = row;
        ensureVisible(row);
        update();
    }
    const QString target = shortcutTargetOf(row);
    m_host.showStatus(m_level.statusText(row, target));
    if (m_level.childSpec(row, target)) {
        if (m_labI == row)
            return;
        m_labI = row;
        Unload_frm();
        m_pending = row;
        m_pendingTimer.start(cascadeDelayMs());
        return;
    }
    Unload_frm();
    m_labI = -1;
}

void frmMenu::openPending()
{
    const int row = m_pending;
    m_pending = -1;
    // A level hidden or closed meanwhile opens nothing. A row that opens nothing hovered
    // meanwhile does not cancel the opening; another cascade row took it over by m_pending.
    if (!isVisible() || row < 0 || row >= m_level.rows().size())
        return;
    const std::optional<LevelSpec> spec = m_level.childSpec(row, shortcutTargetOf(row));
    if (!spec)
        return;
    // The deeper level takes the archive items of its parent; a work's level cannot archive
    // and has no backup.
    const bool fromWork = m_level.rows().at(row).kind == QLatin1String("Work");
    auto *child = new frmMenu(m_host, *spec, m_first.data(), m_archiveItems, m_archiveCaption);
    child->m_arcEnabled = m_arcEnabled && !fromWork;
    child->m_backupShown = m_backupShown && child->m_arcEnabled;
    if (child->level().gone() || child->level().empty()) {
        delete child;
        return;
    }
    m_child = child;
    child->m_parentLevel = this;
    child->m_entered = false;
    const QRect drawn = rowRect(row);
    child->placeAndShow(QRect(mapToGlobal(drawn.topLeft()), drawn.size()), true);
    // The pointer stays where it is: the parent keeps the keys until the user enters the child.
    activateWindow();
    setFocus();
    emit levelOpened(child);
}

void frmMenu::Unload_frm()
{
    if (m_child) {
        frmMenu *c = m_child.data();
        m_child.clear();
        c->close();
    }
}

void frmMenu::ensureVisible(int row)
{
    const int n = visibleRows();
    if (row >= scrolledRows())
        return;
    if (row < m_top)
        m_top = row;
    else if (row >= m_top + n)
        m_top = row - n + 1;
}

void frmMenu::scrollPage(int index)
{
    const int n = visibleRows();
    const int page = qMax(1, n - 2);
    const int maxTop = qMax(0, scrolledRows() - n);
    const int top = index == 0 ? qMax(0, m_top - page) : qMin(maxTop, m_top + page);
    if (top == m_top)
        return;
    m_top = top;
    Unload_frm();
    m_labI = -1;
    update();
}

void frmMenu::key(int keyCode)
{
    const int count = int(m_level.rows().size());
    frmMenu *d = m_child.data();
    auto enter = [](frmMenu *level) {
        level->activateWindow();
        level->setFocus();
        level->m_current = -1;
        level->m_mouseCancel = false;
        level->key(Qt::Key_Up);
    };
    switch (keyCode) {
    case Qt::Key_Up:
        m_mouseCancel = false;
        hover(m_current > 0 ? m_current - 1 : 0);
        break;
    case Qt::Key_Down:
        m_mouseCancel = false;
        if (m_current < 0)
            hover(0);
        else if (m_current < count - 1)
            hover(m_current + 1);
        break;
    case Qt::Key_Right:
        if (!d) {
            // No deeper level open (a pending one included): Right closes this level.
            close();
        } else if (d->x() >= x() + width() - 1) {
            enter(d);
        } else {
            Unload_frm();
        }
        break;
    case Qt::Key_Left:
        if (!d)
            close();
        else if (d->x() + d->width() <= x() + 1)
            enter(d);
        else
            Unload_frm();
        break;
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_mouseCancel = true;
        activate(m_current < 0 ? 0 : m_current);
        break;
    default:
        break;
    }
}

void frmMenu::keyPressEvent(QKeyEvent *e)
{
    if (!m_entered && m_parentLevel) {
        m_parentLevel->key(e->key());
        return;
    }
    key(e->key());
}

void frmMenu::mouseMoveEvent(QMouseEvent *e)
{
    if (e->buttons() == Qt::NoButton) {
        m_mouseCancel = false;
        hover(rowAt(int(e->position().y())));
    }
}

void frmMenu::mousePressEvent(QMouseEvent *e)
{
    const int row = rowAt(int(e->position().y()));
    if (row >= 0)
        press(row, e->button(), e->globalPosition().toPoint());
}

void frmMenu::wheelEvent(QWheelEvent *e)
{
    if (scrolls())
        scrollPage(e->angleDelta().y() > 0 ? 0 : 1);
}

void frmMenu::press(int row, Qt::MouseButton button, const QPoint &at)
{
    m_popupRow = row;
    m_mouseCancel = false;
    setFocus();
    if (button == Qt::LeftButton) {
        activate(row);
        return;
    }
    if (button != Qt::RightButton)
        return;
    const bool files = Forms::FileClipboard::HasFiles();
    const bool noProject = m_level.spec().parPath.isEmpty();
    for (QAction *a : m_pop->actions()) {
        const QString n = a->objectName();
        if (n == QLatin1String("mnuPopPaste"))
            a->setEnabled(!PanelClipboard::copied().CopiedWorks.isEmpty() || files);
        // Archive and backup belong to the menus of no project (the projects and archive trees).
        else if (n == QLatin1String("mnuPopArc"))
            a->setVisible(m_archiveItems && noProject), a->setEnabled(m_arcEnabled);
        else if (n == QLatin1String("mnuPopArcRes"))
            a->setVisible(m_archiveItems && m_backupShown && noProject);
        else if (n == QLatin1String("line2"))
            a->setVisible(m_archiveItems);
        else if (n == QLatin1String("line4"))
            a->setVisible(noProject);
    }
    const QPoint pos = at.isNull() ? mapToGlobal(rowRect(row).center()) : at;
    m_pop->popup(pos);
}

void frmMenu::closeMenu()
{
    if (m_first)
        m_first->close();
}

void frmMenu::hideAll()
{
    for (frmMenu *level = m_first.data(); level; level = level->m_child.data())
        level->hide();
}

void frmMenu::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    // The first level ends the menu: what it showed in the status bar goes, and the keys return
    // to the main window (never to a hidden level or a button beside the menu).
    if (e->isAccepted() && m_first.data() == this) {
        m_pendingTimer.stop();
        Unload_frm();
        if (firstLevel() == this)
            firstLevel().clear();
        m_host.menuClosed();
    }
}

void frmMenu::activate(int row)
{
    // A row on a network share is connected before it is looked at (the password asked for when
    // the share wants one); a work row looks at nothing.
    if (row >= 0 && row < m_level.rows().size() && m_level.rows().at(row).kind != QLatin1String("Work")) {
        const QString path = m_level.rows().at(row).kind == QLatin1String("Root") ? m_level.path() : m_level.rowPath(row);
        if (path.startsWith(QLatin1String("\\\\")))
            LAN().Connect(path);
    }
    const Activation a = ActivateRow(m_level, row, shortcutTargetOf(row));
    switch (a.what) {
    case Activation::What::Message:
        Boxes::MsgBox(a.message);
        return;
    case Activation::What::Folder:
        hideAll();
        if (a.project.isEmpty())
            m_host.showFolder(a.folder);
        else
            m_host.showInProject(a);
        break;
    case Activation::What::Work:
        hideAll();
        m_host.showWork(m_level.path(), a.work, a.workNumber);
        break;
    case Activation::What::File:
        hideAll();
        if (a.project.isEmpty())
            m_host.showFolder(a.folder);
        else
            m_host.showInProject(a);
        m_host.launch(a.file);
        break;
    case Activation::What::Close:
        break;
    }
    closeMenu();
}

void frmMenu::openRow(int row)
{
    activate(row);
    closeMenu();
}

void frmMenu::copyRow(int row)
{
    const QStringList paths = CopyRow(m_level, row);
    if (paths.isEmpty())
        return;
    Forms::FileClipboard::SetFiles(paths);
    if (Forms::FileClipboard::GetFiles().isEmpty())
        Boxes::MsgBox(QStringLiteral("При копировании в буфер произошла ошибка"));
}

void frmMenu::pasteRow(int row)
{
    const QStringList files = Forms::FileClipboard::GetFiles();
    const QString err = PasteOnRow(m_level, row, files, m_host.roots());
    if (!files.isEmpty())
        Forms::FileClipboard::Clear();
    if (!err.isEmpty())
        Boxes::MsgBox(err, Boxes::vbCritical);
    close();
}

void frmMenu::deleteRow(int row)
{
    DeleteRow(m_level, row);
    close();
}

void frmMenu::renameRow(int row)
{
    const QString answer = Boxes::InputBox(QStringLiteral("Новое имя: "), QStringLiteral("Товрель: изменение имени"),
                                           m_level.rows().at(row).caption);
    if (const QString err = RenameRow(m_level, row, answer); !err.isEmpty())
        Boxes::MsgBox(err, Boxes::vbCritical);
    update();
}

void frmMenu::archiveRow(int row)
{
    if (!m_archiveItems || !m_arcEnabled)
        return;
    const ArchiveWay way = m_archiveCaption == QStringLiteral("Восстановить из Архива") ? ArchiveWay::FromArchive
                                                                                        : ArchiveWay::ToArchive;
    if (const QString err = ArchiveRow(m_level, row, way, m_host.roots()); !err.isEmpty())
        Boxes::MsgBox(err, Boxes::vbCritical);
    m_host.relistView();
    close();
}

void frmMenu::backupRow(int row)
{
    if (!m_archiveItems)
        return;
    // A copy changes nothing the view window shows: it is not listed again.
    if (const QString err = BackupRow(m_level, row, m_host.roots()); !err.isEmpty())
        Boxes::MsgBox(err, Boxes::vbCritical);
    close();
}

void frmMenu::propertiesRow(int row)
{
    const QString path = m_level.rows().at(row).kind == QLatin1String("dir") ? m_level.rowPath(row)
                                                                             : m_level.objectPath(row);
    // A work is edited in its dialog and the level stays open.
    if (m_level.rows().at(row).kind == QLatin1String("Work")) {
        if (const QString err = WorkPropertiesOfRow(m_level, row); !err.isEmpty())
            Boxes::MsgBox(err, Boxes::vbCritical);
        return;
    }
    closeMenu();
    Boxes::Dialog(QStringLiteral("frmFileProp"), {{QStringLiteral("Path"), path}});
}

frmMenu *StartMenuWindow::open(StartMenuHost &host, const QRect &anchor, const QIcon &titlePicture)
{
    if (firstLevel())
        firstLevel()->close();
    const QString user = UserStartMenu();
    LevelSpec spec;
    spec.path = user;
    spec.altPath = user + u'*' + CommonStartMenu();
    spec.parPath = host.viewFolder();
    spec.rootDir = user;
    auto *level = new frmMenu(host, spec, nullptr, false);
    level->level().addTitle(QStringLiteral("Главное меню"));
    level->setTitlePicture(titlePicture);
    firstLevel() = level;
    level->placeAndShow(anchor, false);
    return level;
}

frmMenu *StartMenuWindow::openFolderMenu(StartMenuHost &host, const QRect &anchor, const LevelSpec &spec,
                                         const QString &title, const QString &archiveCaption, bool archiveItems,
                                         bool below, const QIcon &titlePicture)
{
    if (firstLevel())
        firstLevel()->close();
    auto *level = new frmMenu(host, spec, nullptr, archiveItems, archiveCaption);
    level->level().addTitle(title);
    level->setTitlePicture(titlePicture);
    firstLevel() = level;
    level->placeAndShow(anchor, false, below);
    return level;
}

frmMenu *StartMenuWindow::current()
{
    return firstLevel().data();
}

} // namespace StartMenu
