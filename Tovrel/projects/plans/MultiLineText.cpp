/*
 * Makes a plain text editor a form control that reports edits through Change and offers each key
 * to KeyDown before the editor handles it.
 */
#include "Tovrel/projects/plans/MultiLineText.h"

#include "Platform/Forms/KeyCodes.h"

#include <QKeyEvent>

MultiLineText::MultiLineText(QWidget *parent, const QString &name, int index)
    : QPlainTextEdit(Forms::containerOf(parent)), Forms::Control(this, name, index)
{
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineText::Change);
}

void MultiLineText::setText(const QString &text)
{
    // setPlainText resets the cursor and the undo history, so an equal text is not set again.
    if (text != toPlainText())
        setPlainText(text);
}

void MultiLineText::keyPressEvent(QKeyEvent *e)
{
    int code = Forms::vbKeyCode(e->key(), e->modifiers());
    const int pressed = code;
    emit KeyDown(code, Forms::shiftState(e->modifiers()));
    if (pressed != 0 && code == 0)
        return;  // consumed by the handler
    QPlainTextEdit::keyPressEvent(e);
}
