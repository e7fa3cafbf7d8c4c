/*
 * Wraps Qt's plain text editor as a form control: text changes, key presses and focus moves go out
 * as the control's own signals, and text can be exchanged with LF or CR LF line ends.
 */
#include "Platform/Forms/MultiLineText.h"

#include "Platform/Forms/KeyCodes.h"

#include <QKeyEvent>

namespace Forms {

MultiLineText::MultiLineText(QWidget *parent, const QString &name, int index)
    : QPlainTextEdit(containerOf(parent)), Control(this, name, index)
{
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineText::Change);
}

void MultiLineText::setText(const QString &text)
{
    // Equal text is skipped, since setPlainText would raise Change again and reset the caret and
    // undo history.
    if (text != toPlainText())
        setPlainText(text);
}

QString MultiLineText::TextCrLf() const { return toPlainText().replace(u'\n', QStringLiteral("\r\n")); }

void MultiLineText::setTextCrLf(const QString &text) { setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))); }

void MultiLineText::useToolTipColours()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::Text, p.color(QPalette::ToolTipText));
    setPalette(p);
}

void MultiLineText::keyPressEvent(QKeyEvent *e)
{
    int code = vbKeyCode(e->key(), e->modifiers());
    // The handler gets code by reference and may zero it to swallow the key; a key whose code was
    // 0 from the start still reaches the editor.
    const int pressed = code;
    emit KeyDown(code, shiftState(e->modifiers()));
    if (pressed != 0 && code == 0)
        return;  // consumed by the handler
    QPlainTextEdit::keyPressEvent(e);
}

void MultiLineText::focusInEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusInEvent(e);
    emit GotFocus();
}

void MultiLineText::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    emit LostFocus();
}

} // namespace Forms
