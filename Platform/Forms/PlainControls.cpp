/*
 * Gives Qt widgets the properties and events of VB controls, largely by translating values and
 * forwarding to the Qt base class. User actions reach the VB signals through Qt signals connected
 * in the constructors or through overridden event handlers. Qt's click signals stay silent when
 * code changes a value, so setValue of CheckBox and OptionButton and setListIndex of ComboBox and
 * ListBox emit Click themselves. Label keeps its own sizing flags and runs fitToCaption after a
 * change to the caption, the flags or the font.
 */
#include "Platform/Forms/PlainControls.h"

#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/OleColor.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>

namespace Forms {

Label::Label(QWidget *parent, const QString &name, int index)
    : QLabel(containerOf(parent))
    , Control(this, name, index)
{
    // A label that does not size itself breaks its caption into lines at its width, from the top.
    QLabel::setWordWrap(true);
    QLabel::setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString &caption)
{
    setText(caption);
    fitToCaption();
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToCaption();
}

void Label::setWordWrap(bool on)
{
    m_wordWrap = on;
    fitToCaption();
}

// Without AutoSize the size is left alone. With WordWrap the width stays and the height follows: a
// label 100 wide with side margins of 2 wraps at 96. Otherwise both sides follow the text, and
// line breaks in the caption still count.
void Label::fitToCaption()
{
    if (!m_autoSize)
        return;
    const QMargins m = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    const QFontMetrics fm = fontMetrics();
    if (m_wordWrap) {
        const int w = std::max(1, width() - m.left() - m.right());
        resize(width(), fm.boundingRect(QRect(0, 0, w, 1 << 20), Qt::TextWordWrap, text()).height() + m.top() + m.bottom());
    } else {
        const QSize text = fm.size(0, Label::text());
        resize(text.width() + m.left() + m.right(), text.height() + m.top() + m.bottom());
    }
}

void Label::changeEvent(QEvent *e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        fitToCaption();
}

void Label::setAlignment(int a)
{
    m_alignment = a;
    QLabel::setAlignment((a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
}

void Label::setForeColor(qint64 color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, oleColor(color));
    setPalette(p);
}

void Label::setBackColor(qint64 color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, oleColor(color));
    setPalette(p);
    // A label does not paint its background by default, so the colour would not show without this.
    setAutoFillBackground(true);
}

void Label::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLabel::mouseDoubleClickEvent(e);
    emit DblClick();
}

TextBox::TextBox(QWidget *parent, const QString &name, int index)
    : QLineEdit(containerOf(parent))
    , Control(this, name, index)
{
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

// The cursor can stand at either end of a selection, so the selection's own start is used when
// there is one.
int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
void TextBox::setSelStart(int start) { setCursorPosition(std::clamp(start, 0, int(text().size()))); }
int TextBox::SelLength() const { return int(selectedText().size()); }
// Counts from SelStart, so SelStart has to be set first: in "hello", SelStart 1 and SelLength 3
// select "ell".
void TextBox::setSelLength(int length) { setSelection(SelStart(), length); }

// KeyDown and then KeyPress pass their value by reference, and a handler that sets it to 0 keeps
// the key from the edit. Typing a small a gives KeyPress 97; a key without text, or one held with
// Ctrl or Alt, gives no KeyPress. A key cancelled in KeyDown still goes through KeyPress.
void TextBox::keyPressEvent(QKeyEvent *e)
{
    int code = vbKeyCode(e->key(), e->modifiers());
    bool consumed = false;
    if (code) {
        emit KeyDown(code, shiftState(e->modifiers()));
        consumed = code == 0;
    }
    if (!e->text().isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        int ascii = e->text().at(0).unicode();
        emit KeyPress(ascii);
        consumed = consumed || ascii == 0;
    }
    if (!consumed)
        QLineEdit::keyPressEvent(e);
}

void TextBox::keyReleaseEvent(QKeyEvent *e)
{
    int code = vbKeyCode(e->key(), e->modifiers());
    if (code)
        emit KeyUp(code, shiftState(e->modifiers()));
    QLineEdit::keyReleaseEvent(e);
}

void TextBox::focusInEvent(QFocusEvent *e) { QLineEdit::focusInEvent(e); emit GotFocus(); }
void TextBox::focusOutEvent(QFocusEvent *e) { QLineEdit::focusOutEvent(e); emit LostFocus(); }

CommandButton::CommandButton(QWidget *parent, const QString &name, int index)
    : QPushButton(containerOf(parent))
    , Control(this, name, index)
{
    // With autoDefault on, a focused button in a dialog would take over the Enter key.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

// Qt tells the main Enter key from the one on the keypad, so each has its own shortcut. The
// shortcuts belong to the window the button is in at the time of the call. They test isDefault
// when pressed, so turning the default off silences them.
void CommandButton::setDefaultButton(bool on)
{
    setDefault(on);
    if (on) {
        auto *enter = new QShortcut(QKeySequence(Qt::Key_Return), window());
        connect(enter, &QShortcut::activated, this, [this] { if (isDefault() && isEnabled() && isVisible()) click(); });
        auto *enter2 = new QShortcut(QKeySequence(Qt::Key_Enter), window());
        connect(enter2, &QShortcut::activated, this, [this] { if (isDefault() && isEnabled() && isVisible()) click(); });
    }
}

void CommandButton::setCancel(bool on)
{
    m_cancel = on;
    // One shortcut is made and kept, since two for Esc in the same window would be ambiguous and
    // activate neither. After that m_cancel alone switches it.
    if (on && !m_escape) {
        auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), window());
        connect(esc, &QShortcut::activated, this, [this] { if (m_cancel && isEnabled()) click(); });
        m_escape = esc;
    }
}

void CommandButton::setPicture(const Forms::Picture &picture) { setIcon(picture.icon()); }

CheckBox::CheckBox(QWidget *parent, const QString &name, int index)
    : QCheckBox(containerOf(parent))
    , Control(this, name, index)
{
    connect(this, &QCheckBox::clicked, this, &CheckBox::Click);
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::setValue(int value)
{
    const int old = Value();
    if (value == vbGrayed)
        setTristate(true);
    setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    // Only a change fires: going from 0 to 1 gives a Click, setting 1 again gives none.
    if (old != value)
        emit Click();
}

OptionButton::OptionButton(QWidget *parent, const QString &name, int index)
    : QRadioButton(containerOf(parent))
    , Control(this, name, index)
{
    connect(this, &QRadioButton::clicked, this, &OptionButton::Click);
}

void OptionButton::setValue(bool on)
{
    const bool was = isChecked();
    setChecked(on);
    // Qt unchecks the other buttons of the group by itself, and those send no Click.
    if (on && !was)
        emit Click();
}

Frame::Frame(QWidget *parent, const QString &name, int index)
    : QGroupBox(containerOf(parent))
    , Control(this, name, index)
{
}

ComboBox::ComboBox(QWidget *parent, const QString &name, int index, int style)
    : QComboBox(containerOf(parent))
    , Control(this, name, index)
{
    setEditable(style == 0);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) { emit Click(); });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &) { emit Change(); });
}

void ComboBox::AddItem(const QString &item, int index)
{
    if (index < 0)
        addItem(item);
    else
        insertItem(index, item);
}

void ComboBox::RemoveItem(int index) { removeItem(index); }

void ComboBox::setListIndex(int index)
{
    const int old = currentIndex();
    setCurrentIndex(index);
    if (old != index)
        emit Click();
}

void ComboBox::setText(const QString &text)
{
    // An editable box takes any text without choosing an item. A plain list chooses the exact
    // match, or nothing when findText returns -1.
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text));
}

ListBox::ListBox(QWidget *parent, const QString &name, int index)
    : QListWidget(containerOf(parent))
    , Control(this, name, index)
{
    connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

void ListBox::AddItem(const QString &item, int index)
{
    if (index < 0)
        addItem(item);
    else
        insertItem(index, item);
}

// takeItem hands the item over to the caller, so it has to be deleted here. A bad index gives
// null, which delete ignores.
void ListBox::RemoveItem(int index) { delete takeItem(index); }
QString ListBox::List(int index) const { return item(index) ? item(index)->text() : QString(); }

void ListBox::setListIndex(int index)
{
    setCurrentRow(index);
    // Fires even when the row is already the current one, unlike ComboBox.
    emit Click();
}

bool ListBox::Selected(int index) const { return item(index) && item(index)->isSelected(); }
void ListBox::setSelected(int index, bool on) { if (item(index)) item(index)->setSelected(on); }

void ListBox::setMultiSelect(int mode)
{
    setSelectionMode(mode == 1 ? MultiSelection : mode == 2 ? ExtendedSelection : SingleSelection);
}

// A missing item, or one without data, reads as 0.
qint64 ListBox::ItemData(int index) const { return item(index) ? item(index)->data(Qt::UserRole).toLongLong() : 0; }
void ListBox::setItemData(int index, qint64 value) { if (item(index)) item(index)->setData(Qt::UserRole, value); }

} // namespace Forms
