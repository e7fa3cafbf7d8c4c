#pragma once
// The table dialog "Вставка таблицы": the numbers of columns and rows of a table to insert into
// a letter's body. Opens with the counts of the table accepted last in the process and keeps
// the accepted ones for the next. Answers the named dialog "frmInsertTable" (answer fOK,
// NumRows, NumCols).

#include "Perivo/windows/LetterEditor.h"
#include "Platform/Forms/Form.h"

namespace Forms {
class CommandButton;
class Label;
class TextBox;
} // namespace Forms

namespace PerivoWindows {

class frmInsertTable : public Forms::Form {
    Q_OBJECT
public:
    explicit frmInsertTable(QWidget *owner = nullptr);

    // The counts for the process: the dialog starts from them and "Ok" writes them.
    static DEInsertTableParam &TableParam();

    bool fOK = false;      // valid counts were accepted
    bool fCancel = false;  // "Отмена" was pressed

    Forms::Label *Label1 = nullptr;
    Forms::TextBox *txtCols = nullptr;
    Forms::CommandButton *cmdOK = nullptr;
    Forms::Label *Label2 = nullptr;
    Forms::TextBox *txtRows = nullptr;
    Forms::CommandButton *Command1 = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void Command1_Click();

    // A count as typed: read as a number from its start, rounded half to even.
    static qint32 countOf(const QString &text);

    static void registerWindow();
};

} // namespace PerivoWindows
