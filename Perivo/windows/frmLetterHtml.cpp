// The composer's HTML editing: the edit and character toolbars, the font lists, the table and
// background menus, the colour and picture choosers, the table dialog, and the buttons kept in
// step with the selection in the body.

#include "Perivo/windows/frmLetter.h"

#include "Perivo/windows/frmInsertTable.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/CommonDialog.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/IconExtract.h"

#include <QFileInfo>
#include <QUrl>

namespace PerivoWindows {

namespace {

// One row of a toolbar. The key serves both as the button's key and as the name of its picture in
// ImlEdit, so the two have to agree.
struct EditButton {
    const char *key;  // empty for a separator
    int style;
    const char *tip;
    int command;      // 0: handled by the composer itself
    // Passed to ExecCommand along with command; it has no effect where command is 0.
    int option;
};

constexpr int kPlain = Forms::Button::tbrDefault, kCheck = Forms::Button::tbrCheck,
              kDrop = Forms::Button::tbrDropdown, kSep = Forms::Button::tbrSeparator;

// The order is fixed by DHTMLEdit1_DisplayChanged, which finds buttons by place from 1, separators
// included: 1 to 5 are Cut to Redo, and 9 to 14 run from AlignLeft to mList with a separator at
// 12. A row put in before these means changing the numbers there.
const EditButton kEditBar[] = {
    {"Cut", kPlain, "Вырезать", DECMD_CUT, OLECMDEXECOPT_DODEFAULT},
    {"Copy", kPlain, "Копировать", DECMD_COPY, OLECMDEXECOPT_DODEFAULT},
    {"Paste", kPlain, "Вставить", DECMD_PASTE, OLECMDEXECOPT_DODEFAULT},
    {"Undo", kPlain, "Отменить", DECMD_UNDO, OLECMDEXECOPT_DODEFAULT},
    {"Redo", kPlain, "Повторить", DECMD_REDO, OLECMDEXECOPT_DODEFAULT},
    {"", kSep, "", 0, 0},
    {"BackGround", kDrop, "Фон", 0, 0},
    {"", kSep, "", 0, 0},
    {"AlignLeft", kCheck, "По левому краю", DECMD_JUSTIFYLEFT, OLECMDEXECOPT_DONTPROMPTUSER},
    {"AlignCenter", kCheck, "По центру", DECMD_JUSTIFYCENTER, OLECMDEXECOPT_DONTPROMPTUSER},
    {"AlignRight", kCheck, "По правому краю", DECMD_JUSTIFYRIGHT, OLECMDEXECOPT_DONTPROMPTUSER},
    {"", kSep, "", 0, 0},
    {"nList", kCheck, "Нумерованный список", DECMD_ORDERLIST, OLECMDEXECOPT_DONTPROMPTUSER},
    {"mList", kCheck, "Маркированный список", DECMD_UNORDERLIST, OLECMDEXECOPT_DONTPROMPTUSER},
    {"Outdent", kPlain, "Уменьшить отступ", DECMD_OUTDENT, OLECMDEXECOPT_DONTPROMPTUSER},
    {"Indent", kPlain, "Увеличить отступ", DECMD_INDENT, OLECMDEXECOPT_DONTPROMPTUSER},
    {"", kSep, "", 0, 0},
    {"Table", kDrop, "DECMD_INSERTTABLE", 0, 0},
    {"", kSep, "", 0, 0},
    {"InsPicture", kPlain, "Рисунок из файла", 0, 0},
};

// The first three rows are also found by place, as buttons 1 to 3. BackColor colours the
// background of the text, while BackGround on the other bar colours the whole body.
const EditButton kCharBar[] = {
    {"Bold", kCheck, "Полужирный", DECMD_BOLD, OLECMDEXECOPT_DONTPROMPTUSER},
    {"Italic", kCheck, "Курсив", DECMD_ITALIC, OLECMDEXECOPT_DONTPROMPTUSER},
    {"Underline", kCheck, "Подчёркнутый", DECMD_UNDERLINE, OLECMDEXECOPT_DONTPROMPTUSER},
    {"", kSep, "", 0, 0},
    {"ForeColor", kPlain, "Цвет текста", 0, 0},
    {"BackColor", kPlain, "Цвет фона текста", 0, 0},
};

// One entry of the table menu. picture names a picture in ImlEdit and may differ from key:
// MergeCell uses UniteCells. An empty key marks a separator.
struct TableEntry {
    const char *key, *text, *picture;
    int command;
};

// Menu item i is row i - 1 here, separators counted. InitTableMenu and DHTMLEdit1_DisplayChanged
// rely on that, so the button's entries have to be added in this order with none left out.
const TableEntry kTableMenu[] = {
    {"InsertRow", "Добавить Строку", "AddRow", DECMD_INSERTROW},
    {"InsertColumn", "Добавить столбец", "AddColumn", DECMD_INSERTCOL},
    {"", "-", "", 0},
    {"DelRow", "Удалить строку", "DeleteRow", DECMD_DELETEROWS},
    {"DelColumn", "Удалить столбец", "DeleteColumn", DECMD_DELETECOLS},
    {"", "-", "", 0},
    {"SplitCell", "Разбить ячейку", "SplitCell", DECMD_SPLITCELL},
    {"MergeCell", "Объединить ячейки", "UniteCells", DECMD_MERGECELLS},
};

// Pictures of the edit toolbars and menus: key, icon theme names, the letter drawn without a theme.
const struct {
    // Each key has to match a button key of the two bars or a picture name in kTableMenu, since
    // the pictures are looked up by these names. Some letters lie outside ASCII, so they are read
    // as UTF-8.
    const char *key, *names, *letter;
} kPictures[] = {
    {"Bold", "format-text-bold", "B"},
    {"Italic", "format-text-italic", "I"},
    {"Underline", "format-text-underline", "U"},
    {"ForeColor", "format-text-color format-stroke-color", "A"},
    {"BackColor", "format-fill-color color-fill", "F"},
    {"Cut", "edit-cut", "X"},
    {"Copy", "edit-copy", "C"},
    {"Paste", "edit-paste", "V"},
    {"Undo", "edit-undo", "Z"},
    {"Redo", "edit-redo", "Y"},
    {"BackGround", "preferences-desktop-wallpaper insert-image", "Ф"},
    {"Table", "insert-table x-office-spreadsheet", "T"},
    {"DeleteRow", "edit-table-delete-row", "-"},
    {"AddColumn", "edit-table-insert-column-right", "+"},
    {"DeleteColumn", "edit-table-delete-column", "-"},
    {"AddRow", "edit-table-insert-row-below", "+"},
    {"UniteCells", "edit-table-cell-merge", "M"},
    {"SplitCell", "edit-table-cell-split", "S"},
    {"AlignLeft", "format-justify-left", "L"},
    {"AlignCenter", "format-justify-center", "C"},
    {"AlignRight", "format-justify-right", "R"},
    {"nList", "format-list-ordered", "1"},
    {"mList", "format-list-unordered", "•"},
    {"Outdent", "format-indent-less", "<"},
    {"Indent", "format-indent-more", ">"},
    {"InsPicture", "insert-image image-x-generic", "P"},
};

// Finds the table row of a button: bar 2 is searched in kCharBar, any other index in kEditBar. The
// result points into a constant table and stays valid; an unknown key gives nullptr.
const EditButton *buttonOf(int index, const QString &key)
{
    // The lambda is generic because the two arrays differ in length, and the range loop needs the
    // real array type, not a pointer.
    const auto find = [&key](const auto &bar) -> const EditButton * {
        // Separators have an empty key and are skipped, so an empty key finds nothing.
        for (const EditButton &b : bar)
            if (*b.key && key == QLatin1String(b.key))
                return &b;
        return nullptr;
    };
    return index == 2 ? find(kCharBar) : find(kEditBar);
}

void fillBar(Forms::Toolbar &bar, const EditButton *buttons, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const EditButton &b = buttons[i];
        const QString key = QString::fromUtf8(b.key);
        // The key is given twice, once for the button and once for its picture. Buttons are added
        // in table order, so row i becomes button i + 1.
        Forms::Button *button = bar.Buttons().Add(0, key, {}, b.style, key);
        if (!key.isEmpty())
            button->setToolTipText(QString::fromUtf8(b.tip));
    }
}

// The owner-drawn drop-down of a toolbar button: an item for each of the button's entries,
// which are hidden.
Forms::PopupMenu *dropDownMenu(QObject *parent, Forms::ImageList *images, Forms::Toolbar *bar, const QString &key)
{
    auto *menu = new Forms::PopupMenu(parent);
    menu->setImageList(images);
    menu->setOwner(bar);
    menu->setStyleSwitch(true);
    Forms::Button *button = bar->Buttons().Item(key);
    // The button's own entries are hidden but not removed, because entryOf later turns a clicked
    // item number back into the entry and its key. They must be filled in before this runs;
    // entries added later would be missing from the drawn menu.
    for (int i = 1; i <= button->ButtonMenus().Count(); ++i) {
        menu->AddItem(button->ButtonMenus().Item(i)->Text());
        button->ButtonMenus().Item(i)->setVisible(false);
    }
    return menu;
}

// Entry n (from 1) of a button's menu, nullptr outside the menu.
const Forms::ButtonMenu *entryOf(Forms::Toolbar &bar, const QString &key, int n)
{
    // A valid number may still be a separator; its empty key then matches no command in
    // tbEdit_ButtonMenuClick.
    Forms::Button *b = bar.Buttons().Item(key);
    return n >= 1 && n <= b->ButtonMenus().Count() ? b->ButtonMenus().Item(n) : nullptr;
}

// The file chosen in the open dialog (a native path); empty when the dialog was cancelled.
QString chosenFile(const QString &title, const QString &filter)
{
    Forms::CommonDialog dlg;
    dlg.DialogTitle = title;
    dlg.Filter = filter;
    // Makes Cancel throw a VbError, which the catch below turns into an empty path. The callers do
    // nothing on an empty path.
    dlg.CancelError = true;
    try {
        dlg.ShowOpen();
    } catch (const Vb::VbError &) {
        return {};
    }
    return dlg.FileName.isEmpty() ? QString() : WinPath::toNative(dlg.FileName);
}

} // namespace

// Turns a colour number with red in its lowest byte into HTML's order, red first. 33023 is 0080FF
// in hex; taken in pairs from the end it gives #FF8000.
QString frmLetter::GetHTMLColor(qint32 color)
{
    // The mask drops the top byte and the unsigned cast avoids a minus sign. Padding to six digits
    // keeps the three pairs in place: 255 becomes 0000FF and so #FF0000.
    const QString hex = QString::number(quint32(color) & 0xFFFFFFu, 16).toUpper().rightJustified(6, u'0');
    return u'#' + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

// Makes the pictures, the two bars with their drop-down entries, the font boxes and the two drawn
// menus. It has to run before wireEditBars, which connects what is created here.
void frmLetter::buildEditBars()
{
    ImlEdit = new Forms::ImageList(QStringLiteral("ImlEdit"), this);
    for (const auto &p : kPictures)
        ImlEdit->Add(QString::fromUtf8(p.key),
                     Forms::Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(
                         QString::fromUtf8(p.names), QString::fromUtf8(p.letter), 16))));
    tbEdit1 = new Forms::Toolbar(Frame1, QStringLiteral("tbEdit"), 1);
    tbEdit1->setImageList(ImlEdit);
    fillBar(*tbEdit1, kEditBar, std::size(kEditBar));
    Forms::Button *table = tbEdit1->Buttons().Item(QStringLiteral("Table"));
    // These entries and the one for BackGround below have to be on the buttons before the two Init
    // calls at the end, which build the drawn menus from them.
    for (const TableEntry &e : kTableMenu)
        table->ButtonMenus().Add(0, QString::fromUtf8(e.key), QString::fromUtf8(e.text));
    tbEdit1->Buttons()
        .Item(QStringLiteral("BackGround"))
        ->ButtonMenus()
        .Add(0, QStringLiteral("bgImage"), QStringLiteral("Фоновый рисунок"));
    tbEdit1->Move(2730, 90, 6165, 330);
    tbEdit2 = new Forms::Toolbar(Frame1, QStringLiteral("tbEdit"), 2);
    tbEdit2->setImageList(ImlEdit);
    fillBar(*tbEdit2, kCharBar, std::size(kCharBar));
    tbEdit2->Move(2730, 420, 2895, 330);
    cmbFont = new Forms::ComboBox(Frame1, QStringLiteral("cmbFont"));
    cmbFont->setToolTipText(QStringLiteral("Шрифт"));
    cmbFont->Move(5640, 420, 2565, 315);
    cmbFontSize = new Forms::ComboBox(Frame1, QStringLiteral("cmbFontSize"));
    cmbFontSize->setToolTipText(QStringLiteral("Размер шрифта"));
    cmbFontSize->Move(8220, 420, 645, 315);
    // The window's drop-down menus: these two come first.
    InitTableMenu();
    InitBackGroundMenu();
}

void frmLetter::wireEditBars()
{
    for (Forms::Toolbar *bar : {tbEdit1, tbEdit2}) {
        // The same numbers as the bars got in buildEditBars; buttonOf uses them to choose the
        // table. The lambdas capture the number by value, as it ends with each turn of the loop.
        const int index = bar == tbEdit1 ? 1 : 2;
        connect(bar, &Forms::Toolbar::ButtonClick, this,
                [this, index](Forms::Button *b) { tbEdit_ButtonClick(index, b->Key()); });
        connect(bar, &Forms::Toolbar::ButtonDropDown, this,
                [this, index](Forms::Button *b) { tbEdit_ButtonDropDown(index, b->Key()); });
        connect(bar, &Forms::Toolbar::ButtonMenuClick, this,
                [this](Forms::ButtonMenu *m) { tbEdit_ButtonMenuClick(m->Parent()->Key(), m->Key()); });
    }
    connect(mnTable, &Forms::PopupMenu::Click, this, [this](int n) { mnTable_Click(n); });
    connect(mnBG, &Forms::PopupMenu::Click, this, [this](int n) { mnBG_Click(n); });
    connect(cmbFont, &Forms::ComboBox::Click, this, [this] { cmbFont_Click(); });
    connect(cmbFontSize, &Forms::ComboBox::Click, this, [this] { cmbFontSize_Click(); });
    connect(DHTMLEdit1, &LetterEditor::DisplayChanged, this, [this] { DHTMLEdit1_DisplayChanged(); });
    // The code comes by reference, so a handler can change it for the editor. Taking it by value
    // here would lose the 0 that marks a key as used.
    connect(DHTMLEdit1, &LetterEditor::onkeydown, this, [this](int &code) { DHTMLEdit1_onkeydown(code); });
    connect(DHTMLEdit1, &LetterEditor::onkeyup, this, [this](int &code) { DHTMLEdit1_onkeyup(code); });
    connect(DHTMLEdit1, &LetterEditor::onclick, this, [this] { DHTMLEdit1_onclick(); });
}

void frmLetter::InitTableMenu()
{
    mnTable = dropDownMenu(this, ImlEdit, tbEdit1, QStringLiteral("Table"));
    // The menu was filled from the entries of kTableMenu, so item i belongs to row i - 1.
    // Separators have an empty picture name and get no icon.
    for (int i = 1; i <= mnTable->Count(); ++i)
        if (const char *picture = kTableMenu[i - 1].picture; *picture)
            mnTable->setItemIcon(i, ImlEdit->IndexOf(QString::fromUtf8(picture)) - 1);
}

void frmLetter::InitBackGroundMenu()
{
    mnBG = dropDownMenu(this, ImlEdit, tbEdit1, QStringLiteral("BackGround"));
}

// Buttons with a command go straight to the editor. The others have command 0 and are handled by
// key: three ask for a colour, Table asks for its size and InsPicture for a file.
void frmLetter::tbEdit_ButtonClick(int index, const QString &key)
{
    const EditButton *b = buttonOf(index, key);
    if (!b)
        return;
    if (b->command) {
        DHTMLEdit1->ExecCommand(b->command, b->option);
        return;
    }
    // A press on BackGround itself chooses a colour; the background picture is reached through the
    // button's drop-down entry.
    if (key == u"ForeColor" || key == u"BackColor" || key == u"BackGround") {
        Forms::CommonDialog dlg;
        dlg.Color = 0;
        // Cancel throws, and the catch returns before any colour is applied. Without this, a
        // cancelled dialog could not be told from choosing the starting colour 0.
        dlg.CancelError = true;
        dlg.DialogTitle = QString::fromUtf8(b->tip);
        try {
            dlg.ShowColor();
        } catch (const Vb::VbError &) {
            return;  // cancelled
        }
        const QString color = GetHTMLColor(qint32(dlg.Color));
        if (key == u"ForeColor")
            DHTMLEdit1->ExecCommand(DECMD_SETFORECOLOR, OLECMDEXECOPT_DONTPROMPTUSER, color);
        else if (key == u"BackColor")
            DHTMLEdit1->ExecCommand(DECMD_SETBACKCOLOR, OLECMDEXECOPT_DONTPROMPTUSER, color);
        else
            DHTMLEdit1->setBgColor(color);
    } else if (key == u"Table") {
        // A copy of the shared parameters, used to fill the dialog with the numbers last accepted.
        const DEInsertTableParam start = frmInsertTable::TableParam();
        const QVariantMap answer = Boxes::Dialog(
            QStringLiteral("frmInsertTable"),
            {{QStringLiteral("NumRows"), start.NumRows}, {QStringLiteral("NumCols"), start.NumCols}});
        if (!answer.value(QStringLiteral("fOK")).toBool())
            return;
        // A reference to the same shared parameters, so the accepted numbers come up again the
        // next time. It is touched only after OK; Cancel leaves the old values.
        DEInsertTableParam &p = frmInsertTable::TableParam();
        // The old value is the default, so a number missing from the answer stays as it was.
        p.NumRows = answer.value(QStringLiteral("NumRows"), p.NumRows).toInt();
        p.NumCols = answer.value(QStringLiteral("NumCols"), p.NumCols).toInt();
        DHTMLEdit1->ExecCommand(DECMD_INSERTTABLE, OLECMDEXECOPT_DONTPROMPTUSER, QVariant::fromValue(p));
    } else if (key == u"InsPicture") {
        const QString file = chosenFile(QStringLiteral("Рисунок из файла"),
                                        QStringLiteral("Рисунки (*.gif, *.jpg, *.jpeg, *.png, *.bmp)|"
                                                       "*.gif;*.jpg;*.jpeg;*.png;*.bmp|Все файлы (*.*)|*.*"));
        if (!file.isEmpty())
            insertPicture(file);
    }
}

// Only the first bar has buttons with menus, so calls from the second are ignored.
void frmLetter::tbEdit_ButtonDropDown(int index, const QString &key)
{
    if (index != 1)
        return;
    Forms::PopupMenu *menu = key == u"Table" ? mnTable : key == u"BackGround" ? mnBG : nullptr;
    if (!menu)
        return;
    const Forms::Button *b = tbEdit1->Buttons().Item(key);
    // Opens the menu under the button, at its left edge and one button height down, both cut to
    // whole numbers.
    menu->ShowPopupMenu(double(qint64(b->Left())), double(qint64(b->Height())));
}

// Reached from two sides: the toolbar's own menu signal, and mnTable_Click and mnBG_Click, which
// turn an item number into the same pair of keys. A new entry therefore needs handling only here.
void frmLetter::tbEdit_ButtonMenuClick(const QString &buttonKey, const QString &entryKey)
{
    if (buttonKey == u"Table") {
        // Separators have an empty key and are skipped, so choosing one sends no command.
        for (const TableEntry &e : kTableMenu)
            if (*e.key && entryKey == QLatin1String(e.key))
                DHTMLEdit1->ExecCommand(e.command, OLECMDEXECOPT_DODEFAULT);
        return;
    }
    if (buttonKey != u"BackGround" || entryKey != u"bgImage")
        return;
    const QString file = chosenFile(QStringLiteral("Фоновый рисунок"),
                                    QStringLiteral("Image (*.gif, *.jpeg, *.jpg)|*.gif;*.jpg;*.jpeg"));
    if (!file.isEmpty())
        setBackgroundPicture(file);
}

void frmLetter::mnTable_Click(int ItemNumber)
{
    if (const Forms::ButtonMenu *entry = entryOf(*tbEdit1, QStringLiteral("Table"), ItemNumber))
        tbEdit_ButtonMenuClick(entry->Parent()->Key(), entry->Key());
}

void frmLetter::mnBG_Click(int ItemNumber)
{
    if (const Forms::ButtonMenu *entry = entryOf(*tbEdit1, QStringLiteral("BackGround"), ItemNumber))
        tbEdit_ButtonMenuClick(entry->Parent()->Key(), entry->Key());
}

void frmLetter::cmbFont_Click()
{
    // Until the window is activated, changes in the box don't reach the letter. The editor also
    // has to report the command as available.
    if (Activated && DHTMLEdit1->QueryStatus(DECMD_SETFONTNAME) >= DECMDF_ENABLED)
        DHTMLEdit1->ExecCommand(DECMD_SETFONTNAME, OLECMDEXECOPT_DONTPROMPTUSER, cmbFont->Text());
}

void frmLetter::cmbFontSize_Click()
{
    // The size sent is the entry's place, not its text: the third entry has index 2 and sends size
    // 3. The list therefore has to hold the sizes from 1 upwards without gaps. Index -1, for text
    // that matches no entry, sends nothing.
    if (Activated && cmbFontSize->currentIndex() >= 0)
        DHTMLEdit1->ExecCommand(DECMD_SETFONTSIZE, OLECMDEXECOPT_DONTPROMPTUSER,
                                QVariant::fromValue(qint16(cmbFontSize->currentIndex() + 1)));
}

void frmLetter::showCaretFont()
{
    LetterEditor &e = *DHTMLEdit1;
    // Only these two states are taken to have a definite answer; in any other state the box keeps
    // what it shows.
    const auto known = [](int s) { return s == DECMDF_ENABLED || s == DECMDF_LATCHED; };
    if (known(e.QueryStatus(DECMD_GETFONTNAME)))
        cmbFont->setText(e.ExecCommand(DECMD_GETFONTNAME, OLECMDEXECOPT_DONTPROMPTUSER).toString());
    if (known(e.QueryStatus(DECMD_GETFONTSIZE))) {
        const int size = e.ExecCommand(DECMD_GETFONTSIZE, OLECMDEXECOPT_DONTPROMPTUSER).toInt();
        // A size below 1 means there is none to show, so the box is emptied instead of showing 0.
        cmbFontSize->setText(size < 1 ? QString() : QString::number(size));
    }
}

// Brings the boxes, the table menu and the buttons in step with the selection each time the editor
// reports a change. Buttons and menu items are addressed by place, so the numbers here have to
// follow kEditBar, kCharBar and kTableMenu.
void frmLetter::DHTMLEdit1_DisplayChanged()
{
    LetterEditor &e = *DHTMLEdit1;
    showCaretFont();
    Forms::Button *table = tbEdit1->Buttons().Item(QStringLiteral("Table"));
    for (int i = 1; i <= int(std::size(kTableMenu)); ++i) {
        const int command = kTableMenu[i - 1].command;
        // Separators have command 0 and stay disabled without the editor being asked.
        const bool on = command && e.QueryStatus(command) >= DECMDF_ENABLED;
        mnTable->setEnabled(i, on);
        // The button's hidden entries get the same state as the drawn items, so the two sets don't
        // drift apart.
        if (i <= table->ButtonMenus().Count())
            table->ButtonMenus().Item(i)->setEnabled(on);
    }
    // A button is pressed only while its command is latched. Command 0 is not queried and gives an
    // unpressed button.
    const auto press = [&e](Forms::Button *b, int command) {
        b->setValue(command && e.QueryStatus(command) == DECMDF_LATCHED ? Forms::Button::tbrPressed
                                                                         : Forms::Button::tbrUnpressed);
    };
    press(tbEdit2->Buttons().Item(1), DECMD_BOLD);
    press(tbEdit2->Buttons().Item(2), DECMD_ITALIC);
    press(tbEdit2->Buttons().Item(3), DECMD_UNDERLINE);
    // Commands for buttons 9 to 14 of the first bar. The 0 stands for the separator at 12 and
    // keeps the two list commands on buttons 13 and 14.
    const int latching[] = {DECMD_JUSTIFYLEFT, DECMD_JUSTIFYCENTER, DECMD_JUSTIFYRIGHT, 0, DECMD_ORDERLIST,
                            DECMD_UNORDERLIST};
    for (int i = 0; i < 6; ++i)
        press(tbEdit1->Buttons().Item(9 + i), latching[i]);
    // Commands for buttons 1 to 5, in the order of kEditBar. These are switched on and off, not
    // pressed.
    const int clipboard[] = {DECMD_CUT, DECMD_COPY, DECMD_PASTE, DECMD_UNDO, DECMD_REDO};
    for (int i = 0; i < 5; ++i)
        tbEdit1->Buttons().Item(1 + i)->setEnabled(e.QueryStatus(clipboard[i]) >= DECMDF_ENABLED);
}

// Passes key code 112 from the editor on to the window's KeyDown signal, since the key was pressed
// in the editor. A slot that sets the code to 0 has used the key, and the editor is then given 0
// as well. Other keys are left to the editor.
void frmLetter::DHTMLEdit1_onkeydown(int &keyCode)
{
    if (keyCode != 112)
        return;
    // A copy goes out with the signal, so only a 0 is carried back to the editor and any other
    // change is dropped.
    int code = 112;
    emit KeyDown(code, 0);
    if (code == 0)
        keyCode = 0;
}

// Key code 122 switches the window between maximised and normal size. The code is set to 0 in any
// window state, but a window in neither of these two states keeps its state.
void frmLetter::DHTMLEdit1_onkeyup(int &keyCode)
{
    if (keyCode != 122)
        return;
    keyCode = 0;
    if (WindowState() == Forms::vbMaximized)
        setWindowStateValue(Forms::vbNormal);
    else if (WindowState() == Forms::vbNormal)
        setWindowStateValue(Forms::vbMaximized);
}

// A click in the body runs the same steps as leaving the txtTO box. This happens on each click,
// whether or not the box had the focus before.
void frmLetter::DHTMLEdit1_onclick()
{
    txtTO_LostFocus();
}

void frmLetter::setBackgroundPicture(const QString &path)
{
    // The path is made absolute first, so m_inserted and the address in the body name the same
    // file whatever the current folder is.
    const QString file = QFileInfo(path).absoluteFilePath();
    m_inserted.insert(file);
    DHTMLEdit1->setBodyBackground(QUrl::fromLocalFile(file).toString());
    m_changed = true;
}

} // namespace PerivoWindows
