// The panels' quick search: the bar window "Быстрый поиск" over the main window, the panels' list
// views as the lists it searches, Alt+F and the typed characters of a panel.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/QuickSearch.h"

#include "Platform/Forms/Form.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Twips.h"
#include "Tovrel/main/Form1.h"

#include <QApplication>
#include <algorithm>
#include <QMouseEvent>
#include <QStyle>

namespace {

// Adapter through which the search sees one panel's list view as rows of text. Rows count from 1,
// as in ListItems().Item(), and text and selectOnly expect an index within count(). When the list
// view is gone, count() gives 0, which leaves no row to ask for.
class PanelSearchList final : public QuickSearch::List {
public:
    explicit PanelSearchList(Forms::ListView *lv) : m_lv(lv) {}
    int count() const override { return m_lv ? m_lv->ListItems().Count() : 0; }
    QString text(int index) const override
    {
        const Forms::ListItem *item = m_lv->ListItems().Item(index);
        return item ? item->Text() : QString();
    }
    void selectOnly(int index) override
    {
        Forms::ListItem *item = m_lv->ListItems().Item(index);
        if (!item)
            return;
        // Multiple selection is off while the row is selected, so that rows marked earlier do not
        // stay selected beside the found one; a single-select list needs neither switch.
        const bool multi = m_lv->MultiSelect();
        if (multi)
            m_lv->setMultiSelect(false);
        m_lv->setSelectedItem(item);
        item->EnsureVisible();
        if (multi) {
            m_lv->setMultiSelect(true);
            m_lv->Refresh();
        }
    }
    QString selectedText() const override
    {
        const Forms::ListItem *item = m_lv->SelectedItem();
        return item ? item->Text() : QString();
    }
    void scrolled() override
    {
        m_lv->ScrollBy(0, 0);
        if (Forms::ListItem *item = m_lv->SelectedItem())
            item->EnsureVisible();
    }

private:
    // Becomes null by itself when the list view is destroyed; count() relies on that.
    QPointer<Forms::ListView> m_lv;
};

// The bar: no border, no title bar, no task-bar button, on top of all windows.
class QuickSearchBar final : public QObject, public QuickSearch::Bar {
public:
    explicit QuickSearchBar(Form1 &parent) : m_parent(parent) {}
    // After unload() the pointer is null and the delete does nothing; otherwise the window goes
    // here.
    ~QuickSearchBar() override { delete m_form; }
    // The search takes the bar in its constructor, so the bar exists first and learns of the
    // search afterwards. The handlers below therefore test m_search.
    void bind(QuickSearch *search) { m_search = search; }
    // Null until load() and again after unload().
    Forms::Form *form() const { return m_form; }
    Forms::TextBox *box() const { return m_box; }

    void load() override
    {
        // The window is built once; show() can call this each time.
        if (m_form)
            return;
        // A window of its own without an owner, over the main window's top right corner.
        m_form = new Forms::Form(QStringLiteral("frmQuickSearch"));
        // The window's life is ruled by unload() and the destructor. A form that deleted itself on
        // close would leave m_form and m_box dangling.
        m_form->setAttribute(Qt::WA_DeleteOnClose, false);
        m_form->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // After unload() and a new load() this runs again. Qt keeps one registration per filter
        // object, so the events still arrive once.
        m_parent.installEventFilter(this);
        m_form->setCaption(QStringLiteral("Быстрый поиск"));
        m_form->setClientSize(kWidth, 285);
        auto *lbl = m_form->AddControl<Forms::Label>(QStringLiteral("lblFind"));
        lbl->setCaption(QStringLiteral("Найти:"));
        lbl->setAlignment(1);
        lbl->Move(0, 30, 1245, 255);
        m_box = m_form->AddControl<Forms::TextBox>(QStringLiteral("txtFind"));
        m_box->Move(1260, 0, 2745, 255);
        auto *next = m_form->AddControl<Forms::CommandButton>(QStringLiteral("cmdFindNext"));
        next->setToolTipText(QStringLiteral("Найти следующий"));
        next->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowRight));
        next->Move(4050, 0, 405, 285);
        next->installEventFilter(this);
        auto *exit = m_form->AddControl<Forms::CommandButton>(QStringLiteral("cmdExit"));
        exit->setToolTipText(QStringLiteral("Закрыть панель Быстрого поиска"));
        exit->setIcon(QApplication::style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        exit->Move(4530, 0, 315, 285);

        // Text written by setBoxText() raises Change too; m_setting keeps it from reaching the
        // search as if the user had typed it.
        connect(m_box, &Forms::TextBox::Change, this, [this] {
            if (!m_setting && m_search)
                m_search->boxChanged(m_box->Text());
        });
        connect(m_box, &Forms::TextBox::KeyUp, this, [this](int &KeyCode, int Shift) {
            if (m_search)
                m_search->boxKeyUp(KeyCode, Shift);
        });
        connect(next, &Forms::CommandButton::Click, this, [this] {
            if (m_search)
                m_search->FindNext();
        });
        connect(exit, &Forms::CommandButton::Click, this, [this] {
            if (m_search)
                m_search->Unload();
        });
        connect(m_form, &Forms::Form::Activate, this, [this] { m_box->setFocus(); });
        // The window's own close (not through the search) closes the bar as cmdExit does.
        connect(m_form, &Forms::Form::hidden, this, [this] {
            // unload() hides the window itself, and m_closing stops that hide from starting a
            // second Unload.
            if (!m_closing && m_search && m_search->Loaded())
                m_search->Unload();
        });
        m_form->runLoad();
    }
    void unload() override
    {
        if (!m_form)
            return;
        m_closing = true;
        m_form->hide();
        // Deleted later, not at once, because closing can start in the Click of cmdExit, a control
        // of this very window. The pointers are cleared right away, so the next load() builds a
        // new window.
        m_form->deleteLater();
        m_form = nullptr;
        m_box = nullptr;
        m_closing = false;
    }
    void show() override
    {
        load();
        // Placed before it is shown, so that it does not appear elsewhere first and then jump.
        place();
        m_form->Show(Forms::vbModeless);
        m_form->raise();
        // Shown, the bar is the active window: what the user types next goes into its box.
        m_form->activateWindow();
        m_box->setFocus();
    }
    void setBoxText(const QString &text) override
    {
        if (!m_box)
            return;
        m_setting = true;
        m_box->setText(text);
        // The caret goes behind the last character with nothing selected, so further typing
        // appends to the text instead of replacing it.
        m_box->setSelStart(int(text.size()));
        m_box->setSelLength(0);
        m_setting = false;
    }

protected:
    // Serves two watched objects: the main window and the cmdFindNext button. Events are only
    // observed and go on to their receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The bar keeps to the main window's top right corner when the window moves or changes size.
        if (watched == &m_parent) {
            if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && m_form && m_form->isVisible())
                place();
            // A window of its own goes with the main window, which would otherwise not be the
            // program's last window.
            if (event->type() == QEvent::Hide && !m_parent.isMinimized() && m_search && m_search->Loaded())
                m_search->Unload();
            return QObject::eventFilter(watched, event);
        }
        // Only cmdFindNext gets this far. A right click on it selects the whole search text, so
        // that the next typed character starts a new one.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton
            && m_box) {
            m_box->setFocus();
            m_box->selectAll();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // At the right end of the main window's menu row: the title row with the window's own
    // buttons, which the window manager draws above the window, stays free.
    void place()
    {
        // geometry() leaves out the window frame, so its top is the first row below the title bar;
        // it is in pixels and the form wants twips.
        m_form->setTop(Forms::Twips::fromPixelsY(m_parent.geometry().top()));
        // With an inner width of 12000 twips the bar starts 12000 - 4875 = 7125 from the window's
        // left. In a window narrower than the bar, max() holds it at the left edge.
        m_form->setLeft(m_parent.Left() + std::max(0.0, m_parent.ScaleWidth() - kWidth));
    }

    // The bar's client width (twips).
    static constexpr double kWidth = 4875;

    Form1 &m_parent;
    QuickSearch *m_search = nullptr;
    Forms::Form *m_form = nullptr;
    Forms::TextBox *m_box = nullptr;
    bool m_setting = false;
    bool m_closing = false;
};

} // namespace

QuickSearch &ShellPanels::qSearch()
{
    // Made on first use. The search and the bar point at each other with plain pointers, so both
    // are kept as members; the list adapters take the list views as they are at this moment.
    if (!m_qSearch) {
        auto bar = std::make_shared<QuickSearchBar>(m_form);
        m_qsBar = bar;
        m_qSearch = std::make_shared<QuickSearch>(bar.get());
        bar->bind(m_qSearch.get());
        for (int n = 1; n <= 4; ++n)
            m_qsLists[size_t(n)] = std::make_shared<PanelSearchList>(list(n));
    }
    return *m_qSearch;
}

QuickSearch::List *ShellPanels::quickSearchList(int panel)
{
    // Fills m_qsLists if nothing has used the search yet.
    qSearch();
    return panel >= 1 && panel <= 4 ? m_qsLists[size_t(panel)].get() : nullptr;
}

Forms::Form *ShellPanels::quickSearchBar() const
{
    // Does not create the search: null is the answer until it is first used. The cast holds
    // because qSearch() puts nothing but a QuickSearchBar here.
    return m_qsBar ? static_cast<QuickSearchBar *>(m_qsBar.get())->form() : nullptr;
}

void ShellPanels::QuickSearchRebind(int panel)
{
    QuickSearch &qs = qSearch();
    // The start row belongs to the list searched before and means nothing in the new one.
    qs.ResetStartIndex();
    qs.setListView1(quickSearchList(panel));
}

void ShellPanels::OpenQuickSearch(int index)
{
    QuickSearch &qs = qSearch();
    Forms::StatusBar *bar = m_form.StatusBar1();
    // The callback stays with the search, so it holds a guarded pointer and does nothing once the
    // status bar is gone.
    QPointer<Forms::StatusBar> status(bar);
    qs.Statustext = [status](const QString &text) {
        if (status)
            if (Forms::Panel *p = status->Panels().Item(1))
                p->setText(text);
    };
    qs.setListView1(quickSearchList(index));
    qs.Show();
}

void ShellPanels::ListView1_KeyPress(int index, int &KeyAscii)
{
    // Control characters such as Enter (13) and Esc (27) stay with the list; Backspace (8) goes
    // on, to edit the search text.
    if (KeyAscii < 30 && KeyAscii != 8)
        return;
    // The keypad's plus and minus are left to the panel. The same signs on the main keys have
    // other key codes and are searched for.
    if (LastKeyCode == Forms::vbKeyAdd || LastKeyCode == Forms::vbKeySubtract)
        return;
    QuickSearch &qs = qSearch();
    // With the bar hidden a space stays with the list and any other character begins a new search.
    // On an FTP panel the bar is not opened, but the character still goes to the search.
    if (!qs.Visible()) {
        if (KeyAscii == ' ')
            return;
        if (!showsFtpSite(index))
            OpenQuickSearch(index);
        qs.ResetStartIndex();
        qs.ClearSearchString();
    }
    qs.reDirectKeys(KeyAscii);
    // Zero tells the list view that the key is used up.
    KeyAscii = 0;
}

bool ShellPanels::showsFtpSite(int index) const
{
    // The range test comes first and protects the array index.
    return index >= 1 && index <= 4 && panel[size_t(index)].ftpConnected;
}

void ShellPanels::connectQuickSearch()
{
    for (int n = 1; n <= 4; ++n) {
        Forms::ListView *lv = list(n);
        if (!lv)
            continue;
        connect(lv, &Forms::ListView::KeyPress, this, [this, n](int &KeyAscii) { ListView1_KeyPress(n, KeyAscii); });
    }
}
