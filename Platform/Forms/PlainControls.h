/*
 * Declares one class per control, each deriving from the Qt widget that does the work and from
 * Control. Only Label and CommandButton add fields; the others keep their state in the Qt base, so
 * it can be reached through the VB names and the Qt names alike. Some methods hide a Qt method of
 * the same name, which is why calls to the base version are qualified. Signals carry the VB event
 * names and are emitted from the .cpp file.
 */
#pragma once
// The plain controls of a form: Label, TextBox, CommandButton, CheckBox, OptionButton, Frame,
// ComboBox, ListBox, with VB's properties and events.

#include "Platform/Forms/Control.h"
#include "Platform/Forms/Picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace Forms {

// setWordWrap and setAlignment hide QLabel's methods of the same name, which are not virtual. A
// call through a QLabel pointer therefore goes to Qt's version and skips the fields here.
class Label : public QLabel, public Control {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption);
    // 0 left, 1 right, 2 centre.
    int Alignment() const { return m_alignment; }
    // AutoSize: the label takes the size of its caption, on one line, or with WordWrap at its
    // width and as high as the lines need.
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    void setAlignment(int alignment);
    // VB's WordWrap only says how an auto-sized label grows: the caption wraps at the label's
    // width either way.
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    void setForeColor(qint64 color);
    void setBackColor(qint64 color);

signals:
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void fitToCaption();

    // The VB number as it was set; a value other than 1 or 2 is shown as left.
    int m_alignment = 0;
    // Kept apart from QLabel's own wordWrap, which the constructor turns on and which then stays
    // on.
    bool m_wordWrap = false;
    bool m_autoSize = false;
};

class TextBox : public QLineEdit, public Control {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    QString Text() const { return text(); }
    // Without the qualifier this would call itself without end. Change follows only if the text
    // differs.
    void setText(const QString &t) { QLineEdit::setText(t); }
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const { return selectedText(); }
    // Replaces the selected text, or inserts at the cursor when nothing is selected.
    void setSelText(const QString &t) { insert(t); }
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }
    // 0 stands for no limit, which QLineEdit expresses as its default of 32767. So setMaxLength(0)
    // stores 32767 and reads back as 0, while 10 reads back as 10.
    int MaxLength() const { return maxLength() == 32767 ? 0 : maxLength(); }
    void setMaxLength(int n) { QLineEdit::setMaxLength(n > 0 ? n : 32767); }
    void setPasswordChar(const QString &c) { setEchoMode(c.isEmpty() ? Normal : Password); }

signals:
    void Change();
    // The code is passed by reference so that a handler can cancel the key. This needs a direct
    // connection, since the value is read as soon as the emit returns.
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

class CommandButton : public QPushButton, public Control {
    Q_OBJECT
public:
    explicit CommandButton(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    // Default: Enter presses it; Cancel: Esc presses it (within its window).
    bool Default() const { return isDefault(); }
    void setDefaultButton(bool on);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool on);
    void setPicture(const Forms::Picture &picture);
    // Value = True clicks the button.
    void setValue(bool on) { if (on) click(); }

signals:
    void Click();

private:
    // Tested when Esc is pressed, so the shortcut can stay in place after Cancel is turned off.
    bool m_cancel = false;
    // The Esc shortcut, null until Cancel is first turned on; the window owns it.
    QObject *m_escape = nullptr;
};

class CheckBox : public QCheckBox, public Control {
    Q_OBJECT
public:
    // Qt::CheckState numbers these the other way round, with partly checked as 1 and checked as 2,
    // so values must be mapped and not cast.
    enum { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };
    explicit CheckBox(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    int Value() const;
    void setValue(int value);

signals:
    // Also when Value is set from code, as VB does.
    void Click();
};

// Qt makes radio buttons with the same parent widget exclude each other, so the parent decides
// which buttons form a group.
class OptionButton : public QRadioButton, public Control {
    Q_OBJECT
public:
    explicit OptionButton(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    // Selecting from code fires Click too.
    void setValue(bool on);

signals:
    void Click();
};

class Frame : public QGroupBox, public Control {
    Q_OBJECT
public:
    explicit Frame(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    QString Caption() const { return title(); }
    void setCaption(const QString &caption) { setTitle(caption); }
};

// ComboBox: Style 0 drop-down combo (editable), 2 drop-down list.
class ComboBox : public QComboBox, public Control {
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr, const QString &name = {}, int index = -1, int style = 0);
    // A negative index appends; 0 puts the item first.
    void AddItem(const QString &item, int index = -1);
    void RemoveItem(int index);
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    void setList(int index, const QString &text) { setItemText(index, text); }
    // -1 when nothing is chosen.
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);
    qint64 ItemData(int index) const { return itemData(index).toLongLong(); }
    // Writes to Qt's default role, UserRole, which is also the one ItemData reads; an item without
    // data reads as 0.
    void setItemData(int index, qint64 value) { QComboBox::setItemData(index, value); }
    QString Text() const { return currentText(); }
    void setText(const QString &text);

signals:
    void Click();
    void Change();
};

class ListBox : public QListWidget, public Control {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    void AddItem(const QString &item, int index = -1);
    // Deletes the item, so pointers to it must not be kept.
    void RemoveItem(int index);
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    bool Selected(int index) const;
    void setSelected(int index, bool on);
    int SelCount() const { return int(selectedItems().size()); }
    // 0 none, 1 simple, 2 extended.
    void setMultiSelect(int mode);
    qint64 ItemData(int index) const;
    void setItemData(int index, qint64 value);

signals:
    void Click();
    void DblClick();
};

} // namespace Forms
