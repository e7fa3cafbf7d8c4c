/*
 * Asks for the rows and columns of a new table in a modal window and returns them as a map to the
 * box layer. The counts live in the static TableParam, which fills the fields on loading and
 * changes only when OK accepts valid input. The registered function creates the window, waits for
 * a button to hide it, reads the answer and then unloads it.
 */
#include "Perivo/windows/frmInsertTable.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Forms/PlainControls.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <limits>

namespace PerivoWindows {

frmInsertTable::frmInsertTable(QWidget *owner) : Forms::Form(QStringLiteral("frmInsertTable"), owner)
{
    setCaption(QStringLiteral("Вставка таблицы"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setClientSize(3600, 900);
    Label1 = AddControl<Forms::Label>(QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("Столбцов:"));
    Label1->Move(120, 120, 1005, 255);
    txtCols = AddControl<Forms::TextBox>(QStringLiteral("txtCols"));
    txtCols->Move(1200, 90, 855, 315);
    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("Ok"));
    cmdOK->setDefaultButton(true);
    cmdOK->Move(2160, 90, 1215, 315);
    Label2 = AddControl<Forms::Label>(QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral("Строк:"));
    Label2->Move(120, 525, 1005, 255);
    txtRows = AddControl<Forms::TextBox>(QStringLiteral("txtRows"));
    txtRows->Move(1200, 495, 855, 315);
    Command1 = AddControl<Forms::CommandButton>(QStringLiteral("Command1"));
    Command1->setCaption(QStringLiteral("Отмена"));
    Command1->setCancel(true);
    Command1->Move(2160, 495, 1215, 315);
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] { cmdOK_Click(); });
    connect(Command1, &Forms::CommandButton::Click, this, [this] { Command1_Click(); });
    connect(this, &Forms::Form::Load, this, [this] { Form_Load(); });
    // Unloading clears both flags, so the answer has to be collected before it.
    connect(this, &Forms::Form::Unload, this, [this](int &) {
        fOK = false;
        fCancel = false;
    });
}

DEInsertTableParam &frmInsertTable::TableParam()
{
    // One record lasts for the whole program, so the window opens with the counts accepted last
    // time.
    static DEInsertTableParam param;
    return param;
}

void frmInsertTable::Form_Load()
{
    txtRows->setText(QString::number(TableParam().NumRows));
    txtCols->setText(QString::number(TableParam().NumCols));
    // A fixed border, centred on the screen.
    setFixedSize(size());
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

qint32 frmInsertTable::countOf(const QString &text)
{
    // Half to even, as the default rounding mode gives it.
    const double v = std::nearbyint(Vb::Val(text));
    // The negated comparison also catches NaN, which would make the conversion below undefined.
    // The lowest value it returns is then refused by cmdOK_Click as not positive.
    if (!(v > std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    // Larger numbers are clamped: 3000000000 becomes 2147483647.
    if (v > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return qint32(v);
}

void frmInsertTable::cmdOK_Click()
{
    const qint32 rows = countOf(txtRows->Text()), cols = countOf(txtCols->Text());
    // The fields show the counts as understood, even when they are refused: "abc" turns into 0
    // before the message appears, and the window stays open for correction.
    txtRows->setText(QString::number(rows));
    txtCols->setText(QString::number(cols));
    if (rows <= 0 || cols <= 0) {
        Boxes::MsgBox(QStringLiteral("Число строк и столбцов должно быть больше нуля!"), Boxes::vbExclamation,
                      QStringLiteral("Perivo"));
        return;
    }
    TableParam().NumRows = rows;
    TableParam().NumCols = cols;
    fOK = true;
    // Hiding ends the modal Show but keeps the window loaded, so its flags can still be read.
    hide();
}

void frmInsertTable::Command1_Click()
{
    fCancel = true;
    hide();
}

void frmInsertTable::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmInsertTable"), [](const QVariantMap &) {
        frmInsertTable w;
        w.Show(Forms::vbModal);
        // The values are copied into the map before runUnload, whose Unload handler resets fOK and
        // fCancel.
        const QVariantMap answer{{QStringLiteral("fOK"), w.fOK},
                                 {QStringLiteral("fCancel"), w.fCancel},
                                 {QStringLiteral("NumRows"), TableParam().NumRows},
                                 {QStringLiteral("NumCols"), TableParam().NumCols}};
        if (w.Loaded())
            w.runUnload(Forms::vbFormCode);
        return answer;
    });
}

} // namespace PerivoWindows
