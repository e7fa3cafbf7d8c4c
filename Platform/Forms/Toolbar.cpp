/*
 * Gives a QToolBar a collection of Button objects, each standing for one QAction that is a tool
 * button, an empty widget or a separator, by its style. ButtonCollection owns the Buttons and
 * Toolbar::build makes their Qt items, in the same order as the collection. Clicks go through
 * buttonClicked and arrow presses through arrowPressed, which settle the state and then send the
 * toolbar's signals. A separator or placeholder has no tool button, so code that uses m_button
 * checks it first.
 */
#include "Platform/Forms/Toolbar.h"

#include "Platform/Forms/CollectionKeys.h"
#include "Platform/Forms/Twips.h"

#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QPainter>
#include <QToolButton>

namespace Forms {

namespace {

// The band of a toolbar as Windows draws it: the buttons take its whole height, no frame or
// margin of the band's own around them and none between them (Qt's leaves a 22-pixel band 14
// pixels for buttons).
class BandStyle : public QProxyStyle {
public:
    // Given by name, the base style is an instance of the proxy's own. Given as a pointer, the
    // application's style would pass into the proxy's ownership.
    BandStyle() : QProxyStyle(QApplication::style()->name()) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_ToolBarFrameWidth:
        case PM_ToolBarItemMargin:
        case PM_ToolBarItemSpacing: return 0;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
    // A button is its picture (and arrow) with 7 pixels across and 6 down: 23×22 for 16×16.
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        if (type == CT_ToolButton)
            return size + QSize(7, 6);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

// One style serves all toolbars and their buttons. QWidget::setStyle does not take ownership, so
// the application object is made its parent; the first call therefore needs a QApplication.
QStyle *bandStyle()
{
    static BandStyle *style = [] {
        auto *s = new BandStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

// A tool button whose drop-down arrow reports to the toolbar instead of opening a menu itself.
class DropButton : public QToolButton {
public:
    DropButton(QWidget *parent, std::function<void()> onArrow)
        : QToolButton(parent)
        , m_onArrow(std::move(onArrow))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // applyStyle sets this popup mode for tbrDropdown alone; presses on other buttons go
        // straight to Qt.
        if (popupMode() == QToolButton::MenuButtonPopup && e->button() == Qt::LeftButton) {
            QStyleOptionToolButton opt;
            initStyleOption(&opt);
            const QRect arrow = style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, this);
            if (arrow.contains(e->position().toPoint())) {
                m_onArrow();
                // Without the base call Qt neither opens its own menu nor takes the button as
                // pressed, so no click follows an arrow press.
                return;
            }
        }
        QToolButton::mousePressEvent(e);
    }

private:
    std::function<void()> m_onArrow;
};

} // namespace

// --- ButtonMenuCollection ------------------------------------------------------------------

ButtonMenu *ButtonMenuCollection::Add(int index, const QString &key, const QString &text)
{
    checkKey(key, "ButtonMenus.Add");
    if (!key.isEmpty())
        for (const auto &m : m_items)
            if (m->m_key == key)
                raiseCollection(errKeyNotUnique, "ButtonMenus.Add");
    if (index < 0 || index > Count() + 1)
        raiseCollection(errIndexOutOfBounds, "ButtonMenus.Add");
    auto m = std::unique_ptr<ButtonMenu>(new ButtonMenu);
    m->m_parent = m_owner;
    m->m_key = key;
    m->m_text = text;
    ButtonMenu *raw = m.get();
    m_items.insert(m_items.begin() + (index == 0 ? Count() : index - 1), std::move(m));
    // Each entry stores its own number, so those after the new one must be counted again.
    renumber();
    return raw;
}

ButtonMenu *ButtonMenuCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "ButtonMenus.Item");
    return m_items[size_t(index - 1)].get();
}

ButtonMenu *ButtonMenuCollection::Item(const QString &key) const
{
    checkKey(key, "ButtonMenus.Item");
    for (const auto &m : m_items)
        if (m->m_key == key)
            return m.get();
    raiseCollection(errElementNotFound, "ButtonMenus.Item");
}

void ButtonMenuCollection::Remove(int index)
{
    // Raises on an index out of range before anything is erased.
    Item(index);
    m_items.erase(m_items.begin() + (index - 1));
    renumber();
}

void ButtonMenuCollection::Clear() { m_items.clear(); }

void ButtonMenuCollection::renumber()
{
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->m_index = int(i) + 1;
}

// --- Button --------------------------------------------------------------------------------

int Button::Index() const { return m_owner->m_buttons.indexOf(this); }

// Null for a separator, which has only an action; position and size then read as 0.
QWidget *Button::widget() const
{
    return m_button ? static_cast<QWidget *>(m_button) : m_placeholder;
}

void Button::setCaption(const QString &caption)
{
    m_caption = caption;
    if (m_button)
        m_button->setText(caption);
}

void Button::setImage(const QString &keyOrIndex)
{
    // "0" means no picture, the same as an empty key, so applyImage has one case to test.
    m_image = keyOrIndex == QLatin1String("0") ? QString() : keyOrIndex;
    applyImage();
}

void Button::applyImage()
{
    if (!m_button)
        return;
    m_button->setIcon(m_owner->m_images && !m_image.isEmpty() ? m_owner->m_images->iconOf(m_image) : QIcon());
    // With a caption and a picture the toolbar's text alignment decides: 1 puts the text beside
    // the picture, other values under it. A button with no caption is icon only, even without a
    // picture.
    m_button->setToolButtonStyle(m_caption.isEmpty() ? Qt::ToolButtonIconOnly
                                 : m_image.isEmpty() ? Qt::ToolButtonTextOnly
                                 : m_owner->m_textAlignment == 1 ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
}

void Button::applyStyle()
{
    if (!m_button)
        return;
    m_button->setCheckable(m_style == tbrCheck || m_style == tbrButtonGroup);
    if (m_style == tbrDropdown) {
        m_button->setPopupMode(QToolButton::MenuButtonPopup);
        // This menu stays empty: arrowPressed builds the one that is shown from m_menus.
        if (!m_button->menu())
            m_button->setMenu(new QMenu(m_button));
    } else {
        m_button->setPopupMode(QToolButton::DelayedPopup);
        delete m_button->menu();
        m_button->setMenu(nullptr);
    }
}

void Button::setStyle(int style)
{
    if (style == m_style)
        return;
    const auto plain = [](int s) { return s != tbrSeparator && s != tbrPlaceholder; };
    // Check to dropdown only changes the existing button; button to separator, or separator to
    // button, needs a new item.
    const bool inPlace = m_button && plain(style);
    // Set before applyStyle and build, which both read it.
    m_style = style;
    if (inPlace) {
        applyStyle();
        return;
    }
    // A separator or placeholder has no tool button: the toolbar makes the item anew in its place.
    const QString tip = ToolTipText();
    const bool enabled = Enabled();
    const bool visible = Visible();
    const int at = Index() - 1;
    m_owner->removeAction(m_action);
    delete m_action;  // takes its widget along
    // The widget went with its action, and build sets only the pointers of the kind it makes, so
    // all three are cleared.
    m_action = nullptr;
    m_button = nullptr;
    m_placeholder = nullptr;
    m_owner->build(this, at);
    setToolTipText(tip);
    setEnabled(enabled);
    setVisible(visible);
}

int Button::Value() const { return m_button && m_button->isChecked() ? tbrPressed : tbrUnpressed; }

void Button::setValue(int value)
{
    if (!m_button)
        return;
    // Qt ignores setChecked on a button that is not checkable, so a plain button is made so here;
    // buttonClicked keeps clicks from changing its state. Setting the value sends no ButtonClick,
    // since Qt emits clicked only for clicks.
    m_button->setCheckable(true);
    m_button->setChecked(value == tbrPressed);
}

bool Button::Enabled() const { return m_action ? m_action->isEnabled() : true; }
void Button::setEnabled(bool on) { if (m_action) m_action->setEnabled(on); if (m_button) m_button->setEnabled(on); }
bool Button::Visible() const { return m_action ? m_action->isVisible() : true; }
// Goes through the action because a toolbar's layout follows its actions; hiding the widget itself
// would not work.
void Button::setVisible(bool on) { if (m_action) m_action->setVisible(on); }
QString Button::ToolTipText() const { return m_button ? m_button->toolTip() : QString(); }
void Button::setToolTipText(const QString &text) { if (m_button) m_button->setToolTip(text); }

double Button::Left() const { return widget() ? Twips::fromPixelsX(widget()->x()) : 0; }
double Button::Top() const { return widget() ? Twips::fromPixelsY(widget()->y()) : 0; }
double Button::Width() const { return widget() ? Twips::fromPixelsX(widget()->width()) : 0; }
double Button::Height() const { return widget() ? Twips::fromPixelsY(widget()->height()) : 0; }

// This is how a placeholder, an empty widget, gets its room. A separator ignores it.
void Button::setWidth(double twips)
{
    if (QWidget *w = widget())
        w->setFixedWidth(Twips::toPixelsX(twips));
}

// --- ButtonCollection ----------------------------------------------------------------------

Button *ButtonCollection::Add(int index, const QString &key, const QString &caption, int style, const QString &image)
{
    checkKey(key, "Buttons.Add");
    if (!key.isEmpty() && Exists(key))
        raiseCollection(errKeyNotUnique, "Buttons.Add");
    if (index < 0 || index > Count() + 1)
        raiseCollection(errIndexOutOfBounds, "Buttons.Add");
    auto b = std::unique_ptr<Button>(new Button);
    b->m_owner = m_owner;
    b->m_key = key;
    b->m_caption = caption;
    b->m_style = style;
    b->m_image = image == QLatin1String("0") ? QString() : image;
    Button *raw = b.get();
    const int at = index == 0 ? Count() : index - 1;
    // The button must be in the list before build runs, as build looks up its right-hand neighbour
    // there.
    m_items.insert(m_items.begin() + at, std::move(b));
    m_owner->build(raw, at);
    return raw;
}

Button *ButtonCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "Buttons.Item");
    return m_items[size_t(index - 1)].get();
}

Button *ButtonCollection::Item(const QString &key) const
{
    checkKey(key, "Buttons.Item");
    for (const auto &b : m_items)
        if (b->m_key == key)
            return b.get();
    raiseCollection(errElementNotFound, "Buttons.Item");
}

// Takes no part in key checking: an empty or unknown key gives false where Item would raise.
bool ButtonCollection::Exists(const QString &key) const
{
    for (const auto &b : m_items)
        if (b->m_key == key)
            return true;
    return false;
}

int ButtonCollection::indexOf(const Button *b) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == b)
            return int(i) + 1;
    return 0;
}

void ButtonCollection::Remove(int index)
{
    Button *b = Item(index);
    // The action goes first and takes the tool button along, whose connections hold a plain
    // pointer to b. Only then may the erase destroy b.
    m_owner->removeAction(b->m_action);
    delete b->m_action;
    m_items.erase(m_items.begin() + (index - 1));
}

void ButtonCollection::Clear()
{
    // Removing from the end shifts no other item.
    while (Count() > 0)
        Remove(Count());
}

// --- Toolbar -------------------------------------------------------------------------------

Toolbar::Toolbar(QWidget *parent, const QString &name, int index)
    : QToolBar(containerOf(parent))
    , Control(this, name, index)
    , m_buttons(this)
{
    setMovable(false);
    setFloatable(false);
    // Named with its class because Toolbar's own setStyle(int) hides it.
    QWidget::setStyle(bandStyle());
}

Toolbar::~Toolbar() = default;

void Toolbar::resizeEvent(QResizeEvent *event)
{
    const QSize button = QSize(iconSize().width() + 7, iconSize().height() + 6);
    // Turns the bar into a column when it is at least two buttons high but less than two wide.
    // With 16×16 icons a button is 23×22, so a bar of 30×100 is vertical and one of 100×50
    // horizontal. The 7 and 6 pixels must match those in BandStyle::sizeFromContents.
    const bool column = height() >= 2 * button.height() && width() < 2 * button.width();
    setOrientation(column ? Qt::Vertical : Qt::Horizontal);
    QToolBar::resizeEvent(event);
}

void Toolbar::setImageList(ImageList *list)
{
    m_images = list;
    if (list) {
        // A list that has no image size yet reports nothing above 0, and 16 pixels are used.
        setIconSize(QSize(list->ImageWidth() > 0 ? list->ImageWidth() : 16, list->ImageHeight() > 0 ? list->ImageHeight() : 16));
        // Setting the same list again would otherwise connect a second time and redo the pictures
        // twice on each change.
        disconnect(list, &ImageList::Changed, this, nullptr);
        connect(list, &ImageList::Changed, this, [this] {
            for (int i = 1; i <= m_buttons.Count(); ++i)
                m_buttons.Item(i)->applyImage();
        });
    }
    // Runs for a null list too, which takes the pictures off the buttons.
    for (int i = 1; i <= m_buttons.Count(); ++i)
        m_buttons.Item(i)->applyImage();
}

// The first item with a tool button stands for all; with none, the icon width plus 8 pixels is
// given, 24 pixels for an icon of 16.
double Toolbar::ButtonWidth() const
{
    for (int i = 1; i <= m_buttons.Count(); ++i)
        if (m_buttons.Item(i)->m_button)
            return m_buttons.Item(i)->Width();
    return Twips::fromPixelsX(iconSize().width() + 8);
}

double Toolbar::ButtonHeight() const
{
    for (int i = 1; i <= m_buttons.Count(); ++i)
        if (m_buttons.Item(i)->m_button)
            return m_buttons.Item(i)->Height();
    return Twips::fromPixelsY(iconSize().height() + 8);
}

void Toolbar::setButtonHeight(double twips)
{
    for (int i = 1; i <= m_buttons.Count(); ++i)
        if (QToolButton *b = m_buttons.Item(i)->m_button)
            b->setFixedHeight(Twips::toPixelsY(twips));
}

void Toolbar::setTextAlignment(int a)
{
    m_textAlignment = a;
    for (int i = 1; i <= m_buttons.Count(); ++i)
        m_buttons.Item(i)->applyImage();
}

// Makes the Qt item for b, which is already at position at, counted from 0, in the collection. It
// is used for new buttons and for those setStyle makes anew.
void Toolbar::build(Button *b, int at)
{
    QAction *before = nullptr;
    // The right-hand neighbour is at + 1 from 0, so at + 2 from 1: a button put before three
    // others has at 0 and Count() 4, and goes before Item(2). The last button has no neighbour and
    // is appended.
    if (at + 1 < m_buttons.Count())
        before = m_buttons.Item(at + 2)->m_action;
    if (b->m_style == Button::tbrSeparator) {
        b->m_action = before ? insertSeparator(before) : addSeparator();
        return;
    }
    if (b->m_style == Button::tbrPlaceholder) {
        b->m_placeholder = new QWidget(this);
        b->m_action = before ? insertWidget(before, b->m_placeholder) : addWidget(b->m_placeholder);
        return;
    }
    auto *button = new DropButton(this, [this, b] { arrowPressed(b); });
    b->m_button = button;
    button->setObjectName(b->m_key);  // found by its key among a window's controls
    button->setText(b->m_caption);
    // Buttons are flat until setStyle is first called; from then on only style 1 is flat.
    button->setAutoRaise(!m_styleSet || m_style == 1);
    // Qt does not pass a widget's style on to its children, so without this the button would not
    // get BandStyle's size.
    button->setStyle(bandStyle());
    button->setIconSize(iconSize());
    b->applyStyle();
    connect(button, &QToolButton::clicked, this, [this, b] { buttonClicked(b); });
    b->m_action = before ? insertWidget(before, button) : addWidget(button);
    b->applyImage();
}

void Toolbar::setStyle(int style)
{
    m_style = style;
    // Remembered for build, so that buttons added later look like those changed here.
    m_styleSet = true;
    for (int i = 1; i <= m_buttons.Count(); ++i)
        if (QToolButton *button = m_buttons.Item(i)->m_button)
            button->setAutoRaise(style == 1);
}

void Toolbar::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void Toolbar::paintEvent(QPaintEvent *event)
{
    QToolBar::paintEvent(event);
    if (m_borderStyle != 1)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // With a one-pixel pen drawRect reaches one pixel past the width and height, so the rectangle
    // is made smaller to keep the right and bottom lines inside the bar.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Qt has already flipped a checkable button when this runs. A plain button the program had pressed
// arrives here released, is pressed again, and only then is the click reported.
void Toolbar::buttonClicked(Button *b)
{
    // Only a check or group button keeps a pressed state of its own: the pressed state of any
    // other button is the program's (setValue), so Qt's flip of it is put back first.
    if (b->m_button && b->m_button->isCheckable() && b->m_style != Button::tbrCheck && b->m_style != Button::tbrButtonGroup)
        b->m_button->setChecked(!b->m_button->isChecked());
    if (b->m_style == Button::tbrButtonGroup && b->m_button) {
        // A button group is the run of group buttons around b: one of them is pressed.
        const int i = b->Index();
        // A second click on the pressed button of a group has just released it, so it is pressed
        // again.
        b->m_button->setChecked(true);
        // Both loops stop at the first item of another style: with group, group, separator, group,
        // a click on the second releases the first and leaves the fourth alone.
        for (int j = i - 1; j >= 1 && m_buttons.Item(j)->m_style == Button::tbrButtonGroup; --j)
            m_buttons.Item(j)->m_button->setChecked(false);
        for (int j = i + 1; j <= m_buttons.Count() && m_buttons.Item(j)->m_style == Button::tbrButtonGroup; ++j)
            m_buttons.Item(j)->m_button->setChecked(false);
    }
    // Sent last, so a handler that reads Value sees the settled state of the whole group.
    emit ButtonClick(b);
}

void Toolbar::arrowPressed(Button *b)
{
    // Sent before the menu is built, so a handler can still add, hide or disable entries for this
    // very opening.
    emit ButtonDropDown(b);
    QMenu menu;
    for (int i = 1; i <= b->m_menus.Count(); ++i) {
        ButtonMenu *m = b->m_menus.Item(i);
        if (!m->Visible())
            continue;
        QAction *a = menu.addAction(m->Text());
        a->setEnabled(m->Enabled());
        // exec below waits until the menu closes, and the choice is reported through this
        // connection.
        connect(a, &QAction::triggered, this, [this, b, m] { chooseButtonMenu(b, m); });
    }
    // With no visible entry no menu opens, and ButtonDropDown is all that happens. Otherwise it
    // opens at the button's lower left corner.
    if (!menu.isEmpty() && b->m_button)
        menu.exec(b->m_button->mapToGlobal(QPoint(0, b->m_button->height())));
}

void Toolbar::chooseButtonMenu(Button *, ButtonMenu *item) { emit ButtonMenuClick(item); }

// Goes through Qt's click, so check and group states change as they do for a mouse click. An
// unknown key raises; a disabled button or one without a tool button does nothing.
void Toolbar::ClickButton(const QString &key)
{
    Button *b = m_buttons.Item(key);
    if (b->m_button && b->Enabled())
        b->m_button->click();
}

// Does what a press on the arrow does, but only for an enabled dropdown button; others are passed
// over silently.
void Toolbar::DropDownButton(const QString &key)
{
    Button *b = m_buttons.Item(key);
    if (b->m_style == Button::tbrDropdown && b->Enabled())
        arrowPressed(b);
}

} // namespace Forms
