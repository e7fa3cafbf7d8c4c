/*
 * Gives a QTextEdit a command interface: QueryStatus tells whether a numbered command can run and
 * whether it is on at the cursor, and ExecCommand runs it. Both work from the live cursor and its
 * formats, so a toolbar can ask again whenever DisplayChanged comes. The page background is kept
 * apart: its colour and picture live in two members beside the document, are taken from the HTML
 * on loading, painted through the palette and written back into the body tag on reading. Key
 * events go to a handler first, which may swallow them.
 */
#include "Perivo/windows/LetterEditor.h"

#include "Platform/Forms/KeyCodes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <array>
#include <cmath>

namespace PerivoWindows {

namespace {

// Browsers' point sizes of <font size=1> to <font size=7>.
constexpr std::array<double, 7> kHtmlSizes{8, 10, 12, 14, 18, 24, 36};

// Whatever is not one of the three bullet shapes counts as numbered, so letters and roman numerals
// do too.
bool numberedStyle(QTextListFormat::Style s)
{
    return s != QTextListFormat::ListDisc && s != QTextListFormat::ListCircle && s != QTextListFormat::ListSquare;
}

// The blocks a cursor's selection touches (its own block without one).
QList<QTextBlock> blocksOf(const QTextCursor &c)
{
    QList<QTextBlock> out;
    const QTextDocument *doc = c.document();
    // A selection that ends at the very start of a paragraph still includes that paragraph,
    // because the end position lies in it.
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        out << b;
        if (b == last)
            break;
    }
    return out;
}

// The character formats under a selection; without one the format typing would use.
QList<QTextCharFormat> formatsOf(const QTextCursor &c, const QTextCharFormat &current)
{
    if (!c.hasSelection())
        return {current};
    QList<QTextCharFormat> out;
    const int from = c.selectionStart(), to = c.selectionEnd();
    for (const QTextBlock &b : blocksOf(c))
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Keeps fragments that overlap the selection by at least one character: for a
            // selection 15 to 20, a fragment at 10 to 15 is left out, one at 10 to 16 is taken.
            if (f.position() < to && f.position() + f.length() > from)
                out << f.charFormat();
        }
    // A selection over empty paragraphs has no fragments. The fallback keeps the result from being
    // empty, which callers rely on when they take first().
    if (out.isEmpty())
        out << current;
    return out;
}

// Takes a block out of its list, leaving its own indent as it was.
void leaveList(const QTextBlock &block)
{
    QTextList *list = block.textList();
    if (!list)
        return;
    // QTextList::remove adds the list's indent to the block's, so the block's own value is read
    // before and put back after. Without that, an item with indent 0 in a list of indent 1 would
    // end up at 1.
    const int indent = block.blockFormat().indent();
    list->remove(block);
    QTextCursor bc(block);
    QTextBlockFormat f = bc.blockFormat();
    f.setIndent(indent);
    bc.setBlockFormat(f);
}

} // namespace

LetterEditor::LetterEditor(QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("DHTMLEdit1"));
    setAcceptRichText(true);
    // A letter is written in the desktop's text face at the HTML size 3, as a page shows text
    // that names no font, not in the windows' small dialog face.
    QFont body = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // QFontInfo names the face really in use, where the system font may carry just an alias.
    body.setFamily(QFontInfo(body).family());
    body.setPointSizeF(pointSizeOf(3));
    setFont(body);
    // Five signals feed one, so a single user action can emit DisplayChanged several times;
    // listeners should be cheap and repeatable.
    const auto changed = [this] { emit DisplayChanged(); };
    connect(this, &QTextEdit::cursorPositionChanged, this, changed);
    connect(this, &QTextEdit::selectionChanged, this, changed);
    connect(this, &QTextEdit::currentCharFormatChanged, this, changed);
    connect(this, &QTextEdit::undoAvailable, this, changed);
    connect(this, &QTextEdit::redoAvailable, this, changed);
}

QString LetterEditor::bodyAttribute(const QString &html, const QString &name)
{
    static const QRegularExpression body(QStringLiteral("<body\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = body.match(html);
    if (!m.hasMatch())
        return {};
    // The name must follow a space or the start, so "bgcolor" is not found inside "data-bgcolor".
    // The value may be in double quotes, in single quotes or bare, one capture group for each
    // form.
    const QRegularExpression attr(QStringLiteral("(?:^|\\s)") + QRegularExpression::escape(name)
                                      + QStringLiteral("\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch a = attr.match(m.captured(1));
    if (!a.hasMatch())
        return {};
    // The group that took part in the match has a start of 0 or more, even when its text is empty.
    // For <BODY text=black bgcolor='#fff'> and "bgcolor" that is group 2, giving #fff.
    for (int i = 1; i <= 3; ++i)
        if (a.capturedStart(i) >= 0)
            return a.captured(i);
    return {};
}

QString LetterEditor::DocumentHTML() const
{
    QString html = toHtml();
    QString attributes;
    // The value goes between double quotes, so quotes and ampersands in it have to be escaped.
    if (!m_bgColor.isEmpty())
        attributes += QStringLiteral(" bgcolor=\"") + m_bgColor.toHtmlEscaped() + u'"';
    if (!m_background.isEmpty())
        attributes += QStringLiteral(" background=\"") + m_background.toHtmlEscaped() + u'"';
    const qsizetype at = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    // 5 is the length of "<body", so the attributes land right behind the tag name and before
    // those toHtml wrote.
    if (at >= 0 && !attributes.isEmpty())
        html.insert(at + 5, attributes);
    return html;
}

void LetterEditor::setDocumentHTML(const QString &html)
{
    setHtml(html);
    // The body's background is the editor's own: the document keeps none of it.
    QTextFrameFormat f = document()->rootFrame()->frameFormat();
    // If the document kept the background too, toHtml would write it a second time beside the
    // attributes added by DocumentHTML, and a later change of colour would not replace it.
    if (f.hasProperty(QTextFormat::BackgroundBrush) || f.hasProperty(QTextFormat::BackgroundImageUrl)) {
        f.clearBackground();
        f.clearProperty(QTextFormat::BackgroundImageUrl);
        // Undo is off during the change so that the user cannot undo back to the document's own
        // background. Switching it off empties the undo history, which costs nothing here as
        // setHtml has just done the same. The modified mark is cleared because loading is not an
        // edit.
        document()->setUndoRedoEnabled(false);
        document()->rootFrame()->setFrameFormat(f);
        document()->setUndoRedoEnabled(true);
        document()->setModified(false);
    }
    m_bgColor = bodyAttribute(html, QStringLiteral("bgcolor"));
    // Going through a fragment decodes the entities that DocumentHTML writes: "a&amp;b.png"
    // becomes "a&b.png".
    m_background = QTextDocumentFragment::fromHtml(bodyAttribute(html, QStringLiteral("background"))).toPlainText();
    showBackground();
}

void LetterEditor::setBgColor(const QString &color)
{
    // The colour is no part of the document, so undo does not take it back and the modified mark
    // has to be set by hand.
    m_bgColor = color;
    showBackground();
    document()->setModified(true);
}

void LetterEditor::setBodyBackground(const QString &reference)
{
    m_background = reference;
    showBackground();
    document()->setModified(true);
}

void LetterEditor::showBackground()
{
    QPalette p = palette();
    // Starts from the application's base brush, not from the current one, so that an emptied
    // colour or picture really disappears.
    p.setBrush(QPalette::Base, QApplication::palette(this).brush(QPalette::Base));
    const QColor color(m_bgColor);
    if (color.isValid())
        p.setColor(QPalette::Base, color);
    // A file: reference is turned into a local path; other text is tried as a path as it stands.
    const QString file = m_background.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
                             ? QUrl(m_background).toLocalFile()
                             : m_background;
    const QPixmap picture(file);
    // The picture comes last and so covers the colour. One that cannot be loaded leaves the colour
    // showing.
    if (!file.isEmpty() && !picture.isNull())
        p.setBrush(QPalette::Base, QBrush(picture));
    setPalette(p);
}

double LetterEditor::pointSizeOf(int htmlSize)
{
    // Sizes outside 1 to 7 are moved to the nearer end: 0 gives 8 points, 9 gives 36.
    return kHtmlSizes[std::size_t(std::clamp(htmlSize, 1, 7) - 1)];
}

int LetterEditor::htmlSizeOf(double pointSize)
{
    // 0 means no size. The negated test also catches NaN, and the -1 that Qt reports for fonts
    // sized in pixels.
    if (!(pointSize > 0))
        return 0;
    int best = 1;
    // The strict comparison gives a tie to the smaller size: 16 points is 2 away from both 14 and
    // 18 and becomes size 4.
    for (int i = 2; i <= 7; ++i)
        if (std::abs(kHtmlSizes[std::size_t(i - 1)] - pointSize) < std::abs(kHtmlSizes[std::size_t(best - 1)] - pointSize))
            best = i;
    return best;
}

// A style counts as on when the whole selection has it; one plain fragment is enough for the
// answer "enabled, not on". toggleChar builds on this.
int LetterEditor::charStatus(int command) const
{
    const QList<QTextCharFormat> formats = formatsOf(textCursor(), currentCharFormat());
    for (const QTextCharFormat &f : formats) {
        // Weights from Bold upward count, so a semi-bold face is reported as not bold.
        const bool on = command == DECMD_BOLD     ? f.fontWeight() >= QFont::Bold
                        : command == DECMD_ITALIC ? f.fontItalic()
                                                  : f.fontUnderline();
        if (!on)
            return DECMDF_ENABLED;
    }
    return DECMDF_LATCHED;
}

int LetterEditor::QueryStatus(int command) const
{
    const QTextCursor c = textCursor();
    const auto enabled = [](bool on) { return on ? DECMDF_ENABLED : DECMDF_DISABLED; };
    switch (command) {
    case DECMD_BOLD:
    case DECMD_ITALIC:
    case DECMD_UNDERLINE:
        return charStatus(command);
    case DECMD_CUT:
        return enabled(c.hasSelection() && !isReadOnly());
    case DECMD_COPY:
        return enabled(c.hasSelection());
    case DECMD_PASTE:
        return enabled(canPaste());
    case DECMD_UNDO:
        return enabled(document()->isUndoAvailable());
    case DECMD_REDO:
        return enabled(document()->isRedoAvailable());
    case DECMD_JUSTIFYLEFT:
    case DECMD_JUSTIFYCENTER:
    case DECMD_JUSTIFYRIGHT: {
        // The mask drops the vertical bits, which would make the comparisons below fail. Justified
        // text matches none of the three commands.
        const Qt::Alignment h = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        const bool on = command == DECMD_JUSTIFYCENTER  ? h == Qt::AlignHCenter
                        : command == DECMD_JUSTIFYRIGHT ? (h == Qt::AlignRight || h == Qt::AlignTrailing)
                                                        : (h == Qt::AlignLeft || h == Qt::AlignLeading);
        return on ? DECMDF_LATCHED : DECMDF_ENABLED;
    }
    case DECMD_ORDERLIST:
    case DECMD_UNORDERLIST: {
        const QTextList *l = c.currentList();
        // A list latches the command of its own kind and leaves the other enabled, so the two are
        // not latched together.
        return l && numberedStyle(l->format().style()) == (command == DECMD_ORDERLIST) ? DECMDF_LATCHED : DECMDF_ENABLED;
    }
    case DECMD_GETFONTNAME:
    case DECMD_GETFONTSIZE: {
        const QList<QTextCharFormat> formats = formatsOf(c, currentCharFormat());
        for (const QTextCharFormat &f : formats) {
            // Comparing with the first format is enough to find a mixed selection, which is
            // answered with DECMDF_NINCHED.
            const bool same = command == DECMD_GETFONTNAME ? f.fontFamilies() == formats.first().fontFamilies()
                                                           : f.fontPointSize() == formats.first().fontPointSize();
            if (!same)
                return DECMDF_NINCHED;
        }
        return DECMDF_ENABLED;
    }
    case DECMD_INSERTROW:
    case DECMD_INSERTCOL:
    case DECMD_DELETEROWS:
    case DECMD_DELETECOLS:
    case DECMD_MERGECELLS:
    case DECMD_SPLITCELL: {
        QTextTable *t = c.currentTable();
        if (!t || isReadOnly())
            return DECMDF_DISABLED;
        if (command == DECMD_MERGECELLS) {
            int r = 0, nr = 0, col = 0, nc = 0;
            c.selectedTableCells(&r, &nr, &col, &nc);
            // Merging needs two cells or more: 1 row by 2 columns gives 2 and passes, a single
            // cell gives 1.
            return enabled(c.hasComplexSelection() && nr * nc > 1);
        }
        if (command == DECMD_SPLITCELL) {
            const QTextTableCell cell = t->cellAt(c);
            // Splitting undoes a merge, so it is offered for a cell that spans several rows or
            // columns.
            return enabled(cell.rowSpan() > 1 || cell.columnSpan() > 1);
        }
        return DECMDF_ENABLED;
    }
    case DECMD_IMAGE:
    case DECMD_INDENT:
    case DECMD_OUTDENT:
    case DECMD_INSERTTABLE:
    case DECMD_SETFORECOLOR:
    case DECMD_SETBACKCOLOR:
    case DECMD_SETFONTNAME:
    case DECMD_SETFONTSIZE:
        return enabled(!isReadOnly());
    default:
        return DECMDF_NOTSUPPORTED;
    }
}

void LetterEditor::toggleChar(int command)
{
    // A partly bold selection is not latched, so the first use makes all of it bold and the second
    // removes it. The merge below touches just the one property set here; font and colour stay.
    const bool on = charStatus(command) != DECMDF_LATCHED;
    QTextCharFormat f;
    if (command == DECMD_BOLD)
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (command == DECMD_ITALIC)
        f.setFontItalic(on);
    else
        f.setFontUnderline(on);
    mergeCurrentCharFormat(f);
}

void LetterEditor::align(Qt::Alignment a)
{
    QTextBlockFormat f;
    f.setAlignment(a);
    textCursor().mergeBlockFormat(f);
}

// Has three outcomes: the same kind of list is left, the other kind is restyled, and without a
// list one is made. The edit block makes the whole change a single undo step.
void LetterEditor::toggleList(bool numbered)
{
    QTextCursor c = textCursor();
    const QTextListFormat::Style style = numbered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
    c.beginEditBlock();
    if (QTextList *l = c.currentList(); l && numberedStyle(l->format().style()) == numbered) {
        for (const QTextBlock &b : blocksOf(c))
            leaveList(b);
    } else if (l) {
        // The format belongs to the list, so its items outside the selection change along with it.
        QTextListFormat f = l->format();
        f.setStyle(style);
        l->setFormat(f);
    } else {
        c.createList(style);
    }
    c.endEditBlock();
}

void LetterEditor::indent(int by)
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    for (const QTextBlock &b : blocksOf(c)) {
        QTextCursor bc(b);
        QTextBlockFormat f = bc.blockFormat();
        // Outdenting a paragraph that has no indent left takes it out of its list; outside a list
        // nothing happens.
        if (by < 0 && f.indent() == 0) {
            leaveList(b);
            continue;
        }
        f.setIndent(std::max(0, f.indent() + by));
        bc.setBlockFormat(f);
    }
    c.endEditBlock();
}

bool LetterEditor::tableCommand(int command)
{
    // For the table commands an enabled status implies that the cursor is in a table, so t is used
    // below without a test. The comparison relies on the unsupported and disabled values ranking
    // below the enabled one.
    if (QueryStatus(command) < DECMDF_ENABLED)
        return false;
    QTextCursor c = textCursor();
    QTextTable *t = c.currentTable();
    int row = 0, rows = 0, col = 0, cols = 0;
    // With several cells selected their rectangle is the target; otherwise it is the cursor's cell
    // with its full span, so a merged cell counts all the rows and columns it covers.
    if (c.hasComplexSelection()) {
        c.selectedTableCells(&row, &rows, &col, &cols);
    } else {
        const QTextTableCell cell = t->cellAt(c);
        row = cell.row();
        rows = cell.rowSpan();
        col = cell.column();
        cols = cell.columnSpan();
    }
    switch (command) {
    case DECMD_INSERTROW:
        // New rows go below the target: with row 1 and rows 2 the insertion is at 3. Columns go to
        // its right in the same way.
        t->insertRows(row + rows, 1);
        break;
    case DECMD_INSERTCOL:
        t->insertColumns(col + cols, 1);
        break;
    case DECMD_DELETEROWS:
        t->removeRows(row, rows);
        break;
    case DECMD_DELETECOLS:
        t->removeColumns(col, cols);
        break;
    case DECMD_MERGECELLS:
        t->mergeCells(row, col, rows, cols);
        break;
    case DECMD_SPLITCELL:
        // The cell shrinks to 1 by 1 and the rest of its span becomes separate cells.
        t->splitCell(row, col, 1, 1);
        break;
    default:
        return false;
    }
    return true;
}

// Answers the two font queries with a value and the other commands with true or false, where false
// means that nothing was changed.
QVariant LetterEditor::ExecCommand(int command, int option, const QVariant &argument)
{
    Q_UNUSED(option);
    if (command == DECMD_GETFONTNAME || command == DECMD_GETFONTSIZE) {
        // In a mixed selection the first format speaks for all; QueryStatus is the place to learn
        // that it is mixed.
        const QTextCharFormat f = formatsOf(textCursor(), currentCharFormat()).first();
        if (command == DECMD_GETFONTNAME) {
            const QStringList families = f.fontFamilies().toStringList();
            return families.isEmpty() ? document()->defaultFont().family() : families.first();
        }
        // Text without a size of its own shows in the document's default font, so that size is
        // reported: 12 points gives 3.
        const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : document()->defaultFont().pointSizeF();
        return htmlSizeOf(pt);
    }
    if (QueryStatus(command) < DECMDF_ENABLED && command != DECMD_BOLD && command != DECMD_ITALIC
        && command != DECMD_UNDERLINE)
        return false;
    bool done = true;
    switch (command) {
    case DECMD_BOLD:
    case DECMD_ITALIC:
    case DECMD_UNDERLINE:
        toggleChar(command);
        break;
    case DECMD_CUT:
        cut();
        break;
    case DECMD_COPY:
        copy();
        break;
    case DECMD_PASTE:
        paste();
        break;
    case DECMD_UNDO:
        undo();
        break;
    case DECMD_REDO:
        redo();
        break;
    case DECMD_JUSTIFYLEFT:
        align(Qt::AlignLeft);
        break;
    case DECMD_JUSTIFYCENTER:
        align(Qt::AlignHCenter);
        break;
    case DECMD_JUSTIFYRIGHT:
        align(Qt::AlignRight);
        break;
    case DECMD_ORDERLIST:
    case DECMD_UNORDERLIST:
        toggleList(command == DECMD_ORDERLIST);
        break;
    case DECMD_INDENT:
        indent(1);
        break;
    case DECMD_OUTDENT:
        indent(-1);
        break;
    case DECMD_SETFORECOLOR:
    case DECMD_SETBACKCOLOR: {
        const QColor color(argument.toString());
        done = color.isValid();
        if (done) {
            QTextCharFormat f;
            if (command == DECMD_SETFORECOLOR)
                f.setForeground(color);
            else
                f.setBackground(color);
            mergeCurrentCharFormat(f);
        }
        break;
    }
    case DECMD_SETFONTNAME: {
        const QString name = argument.toString().trimmed();
        done = !name.isEmpty();
        if (done) {
            QTextCharFormat f;
            f.setFontFamilies(QStringList{name});
            mergeCurrentCharFormat(f);
        }
        break;
    }
    case DECMD_SETFONTSIZE: {
        bool ok = false;
        const int size = argument.toInt(&ok);
        // A size out of range is refused here, while pointSizeOf alone would clamp it.
        done = ok && size >= 1 && size <= 7;
        if (done) {
            QTextCharFormat f;
            f.setFontPointSize(pointSizeOf(size));
            mergeCurrentCharFormat(f);
        }
        break;
    }
    case DECMD_INSERTTABLE: {
        const DEInsertTableParam p = argument.value<DEInsertTableParam>();
        // value() hands back a default-made struct when the argument holds another type, so the
        // type is checked as well as the counts.
        done = argument.metaType() == QMetaType::fromType<DEInsertTableParam>() && p.NumRows > 0 && p.NumCols > 0;
        if (done) {
            QTextTableFormat f;
            f.setBorder(1);
            f.setCellPadding(2);
            f.setCellSpacing(0);
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            textCursor().insertTable(p.NumRows, p.NumCols, f);
        }
        break;
    }
    case DECMD_IMAGE: {
        const QString reference = argument.toString();
        done = !reference.isEmpty();
        if (done) {
            QTextImageFormat f;
            f.setName(reference);
            textCursor().insertImage(f);
        }
        break;
    }
    default:
        done = tableCommand(command);
        break;
    }
    // Sent after a failed command too, but not on the early returns above.
    emit DisplayChanged();
    return done;
}

bool LetterEditor::consumed(QKeyEvent *e, void (LetterEditor::*event)(int &))
{
    // Keys without a code skip the handler and go straight to the editor.
    int code = Forms::vbKeyCode(e->key(), e->modifiers());
    if (!code)
        return false;
    (this->*event)(code);
    // The handler gets the code by reference and swallows the key by setting it to 0. Any other
    // value lets the editor handle the original event; a changed code is not passed on.
    if (code != 0)
        return false;
    e->accept();
    return true;
}

void LetterEditor::keyPressEvent(QKeyEvent *e)
{
    if (!consumed(e, &LetterEditor::onkeydown))
        QTextEdit::keyPressEvent(e);
}

void LetterEditor::keyReleaseEvent(QKeyEvent *e)
{
    if (!consumed(e, &LetterEditor::onkeyup))
        QTextEdit::keyReleaseEvent(e);
}

void LetterEditor::mouseReleaseEvent(QMouseEvent *e)
{
    // The base class goes first, so the cursor and selection are settled when the listeners of
    // onclick look at them.
    QTextEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton)
        emit onclick();
}

} // namespace PerivoWindows
