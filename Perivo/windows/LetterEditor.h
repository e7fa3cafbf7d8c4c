#pragma once
// The body editor of the composer: rich text whose HTML is the letter's HTML body, driven by
// editing commands (ExecCommand / QueryStatus with the DECMD_ numbers) as a DHTML editing
// control is. The body's background colour and picture are kept as attributes of <body> and
// written into DocumentHTML(). Raises DisplayChanged whenever the selection or what the
// commands report about it may have changed, and onkeydown / onkeyup / onclick for the body.

#include <QTextEdit>
#include <QVariant>

namespace PerivoWindows {

// Editing commands.
enum DhtmlCommand : int {
    DECMD_BOLD = 5000,
    DECMD_COPY = 5002,
    DECMD_CUT = 5003,
    DECMD_DELETECOLS = 5006,
    DECMD_DELETEROWS = 5007,
    DECMD_GETFONTNAME = 5013,
    DECMD_GETFONTSIZE = 5014,
    DECMD_IMAGE = 5017,
    DECMD_INDENT = 5018,
    DECMD_INSERTCOL = 5020,
    DECMD_INSERTROW = 5021,
    DECMD_INSERTTABLE = 5022,
    DECMD_ITALIC = 5023,
    DECMD_JUSTIFYCENTER = 5024,
    DECMD_JUSTIFYLEFT = 5025,
    DECMD_JUSTIFYRIGHT = 5026,
    DECMD_MERGECELLS = 5029,
    DECMD_ORDERLIST = 5030,
    DECMD_OUTDENT = 5031,
    DECMD_PASTE = 5032,
    DECMD_REDO = 5033,
    DECMD_SETBACKCOLOR = 5042,
    DECMD_SETFONTNAME = 5044,
    DECMD_SETFONTSIZE = 5045,
    DECMD_SETFORECOLOR = 5046,
    DECMD_SPLITCELL = 5047,
    DECMD_UNDERLINE = 5048,
    DECMD_UNDO = 5049,
    DECMD_UNORDERLIST = 5051,
};

// What QueryStatus reports of a command at the selection.
enum DhtmlStatus : int {
    DECMDF_NOTSUPPORTED = 0,
    DECMDF_DISABLED = 1,
    DECMDF_ENABLED = 3,
    DECMDF_LATCHED = 7,  // the property is on at the selection
    DECMDF_NINCHED = 11, // mixed
};

enum DhtmlExecOption : int { OLECMDEXECOPT_DODEFAULT = 0, OLECMDEXECOPT_DONTPROMPTUSER = 2 };

// The counts of a table to insert.
struct DEInsertTableParam {
    qint32 NumRows = 2;
    qint32 NumCols = 2;
};

class LetterEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit LetterEditor(QWidget *parent = nullptr);

    // The document with the body's background colour and picture as <body> attributes.
    QString DocumentHTML() const;
    // Sets the document; its <body bgcolor / background> become the body's background.
    void setDocumentHTML(const QString &html);
    // The body as plain text (the innerText of the document's body).
    QString innerText() const { return toPlainText(); }
    bool Busy() const { return false; }

    // The document's bgColor ("#RRGGBB", empty for none) and the body's background picture
    // (as its reference stands in the HTML, empty for none).
    QString bgColor() const { return m_bgColor; }
    void setBgColor(const QString &color);
    QString bodyBackground() const { return m_background; }
    void setBodyBackground(const QString &reference);

    // Carries out a command at the selection; GETFONTNAME gives the font's name and
    // GETFONTSIZE its HTML size 1 to 7 (0 when none fits). Arguments: a "#RRGGBB" text for the
    // colours, a name for SETFONTNAME, 1 to 7 for SETFONTSIZE, a DEInsertTableParam for
    // INSERTTABLE, a picture's reference for IMAGE (without one IMAGE inserts nothing).
    QVariant ExecCommand(int command, int option = OLECMDEXECOPT_DODEFAULT, const QVariant &argument = {});
    int QueryStatus(int command) const;

    // An attribute of a document's <body> as it stands in the text (quoted or bare, not
    // decoded); empty when missing.
    static QString bodyAttribute(const QString &html, const QString &name);
    // Point sizes of the HTML font sizes 1 to 7.
    static double pointSizeOf(int htmlSize);
    static int htmlSizeOf(double pointSize);

signals:
    void DisplayChanged();
    // The key code of the event; a handler that sets it to 0 consumes the key.
    void onkeydown(int &keyCode);
    void onkeyup(int &keyCode);
    void onclick();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    // Raises a key event of the body; true when its handler consumed the key.
    bool consumed(QKeyEvent *e, void (LetterEditor::*event)(int &));
    int charStatus(int command) const;
    void toggleChar(int command);
    void align(Qt::Alignment a);
    void toggleList(bool numbered);
    void indent(int by);
    bool tableCommand(int command);
    void showBackground();

    QString m_bgColor;
    QString m_background;
};

} // namespace PerivoWindows

Q_DECLARE_METATYPE(PerivoWindows::DEInsertTableParam)
