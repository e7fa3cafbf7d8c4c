#pragma once
// MultiLineText: a text box with MultiLine set (TextBox is single-line):
// Text, Change, KeyDown with VB key codes, GotFocus and LostFocus.

#include "Platform/Forms/Control.h"

#include <QPlainTextEdit>

namespace Forms {

class MultiLineText : public QPlainTextEdit, public Control {
    Q_OBJECT
public:
    explicit MultiLineText(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    QString Text() const { return toPlainText(); }
    // Sets the text as code does (Change follows, as in VB).
    void setText(const QString &text);
    // The text with CR LF between its lines, as the files keep it, and the text set from that form.
    QString TextCrLf() const;
    void setTextCrLf(const QString &text);
    // The background and text in the system's tool-tip colours.
    void useToolTipColours();

signals:
    void Change();
    void KeyDown(int &KeyCode, int Shift);
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

} // namespace Forms
