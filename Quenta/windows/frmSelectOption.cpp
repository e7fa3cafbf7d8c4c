/*
 * Shows a small modal window where the user picks one numbered action by option button or by its
 * picture. A caller builds the form, adds rows with loadOption and loadImage, and passes its
 * address through the box layer to the handler set up by registerWindow. That handler shows the
 * form modally and reads Cancel and OptionNumber once a button has hidden it. The form therefore
 * has to outlive the call, and its object can be shown again.
 */
#include "Quenta/windows/frmSelectOption.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"

#include <QCloseEvent>

const QString frmSelectOption::kName = QStringLiteral("frmSelectOption");

frmSelectOption::frmSelectOption(QWidget *owner) : Forms::Form(kName, owner)
{
    // The customize hint with the title hint alone gives a title bar without a close button. A
    // close request can still reach the window by other ways, which QueryUnload below answers.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCaption(QStringLiteral("Выбор действия"));
    setWidth(5055);
    setHeight(1380);
    m_prompt = AddControl<Forms::Label>(QStringLiteral("lblPrompt"));
    m_prompt->Move(120, 120, 4815, 285);
    m_prompt->setCaption(QStringLiteral("Выберите действие:"));
    auto *first = AddControl<Forms::OptionButton>(QStringLiteral("Options"), nullptr, 1);
    first->Move(450, 450, 4485, 315);
    first->setCaption(QStringLiteral("Option"));
    // Row 1 is wired here because loadOption returns an existing row early and would not connect
    // it.
    connect(first, &Forms::OptionButton::Click, this, [this] { OptionNumber = 1; });
    auto *picture = AddControl<Forms::PictureBox>(QStringLiteral("Image1"), nullptr, 1);
    picture->Move(120, 450, 315, 315);
    picture->setBorderStyle(0);
    picture->setAutoRedraw(true);
    picture->hide();
    connect(picture, &Forms::PictureBox::Click, this, [this] {
        if (auto *o = Options(1))
            o->setValue(true);
    });
    m_ok = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    m_ok->Move(90, 870, 1275, 435);
    m_ok->setCaption(QStringLiteral("OK"));
    m_ok->setDefaultButton(true);
    m_cancel = AddControl<Forms::CommandButton>(QStringLiteral("cmdCancel"));
    m_cancel->Move(3690, 870, 1275, 435);
    m_cancel->setCaption(QStringLiteral("Отмена"));
    m_cancel->setCancel(true);
    // Hiding instead of closing ends the modal show and keeps the object, so both result fields
    // can still be read.
    connect(m_ok, &Forms::CommandButton::Click, this, [this] {
        Cancel = false;
        Hide();
    });
    connect(m_cancel, &Forms::CommandButton::Click, this, [this] {
        Cancel = true;
        Hide();
    });
    // A close request is refused: the rows beyond the first go, the window stays as it is.
    connect(this, &Forms::Form::QueryUnload, this, [this](int &cancel, int) {
        // This parameter refuses the unload; it is not the member Cancel, which keeps its value.
        cancel = 1;
        cutBack();
    });
}

Forms::OptionButton *frmSelectOption::Options(int n) const
{
    return HasControl(QStringLiteral("Options"), n) ? Controls<Forms::OptionButton>(QStringLiteral("Options"), n)
                                                    : nullptr;
}

Forms::PictureBox *frmSelectOption::Image1(int n) const
{
    return HasControl(QStringLiteral("Image1"), n) ? Controls<Forms::PictureBox>(QStringLiteral("Image1"), n)
                                                   : nullptr;
}

Forms::OptionButton *frmSelectOption::loadOption(int n)
{
    if (auto *o = Options(n))
        return o;
    auto *o = LoadElement<Forms::OptionButton>(QStringLiteral("Options"), n);
    // n is captured by value, so a click on row 3 stores 3. Caption and position are left to the
    // caller.
    connect(o, &Forms::OptionButton::Click, this, [this, n] { OptionNumber = n; });
    return o;
}

Forms::PictureBox *frmSelectOption::loadImage(int n)
{
    if (auto *p = Image1(n))
        return p;
    auto *p = LoadElement<Forms::PictureBox>(QStringLiteral("Image1"), n);
    p->setBorderStyle(0);
    p->setAutoRedraw(true);
    // The option is looked up at click time, since cutBack may have removed the row by then.
    connect(p, &Forms::PictureBox::Click, this, [this, n] {
        if (auto *o = Options(n))
            o->setValue(true);
    });
    return p;
}

int frmSelectOption::loadedOptions() const
{
    return int(ControlArray(QStringLiteral("Options")).size());
}

void frmSelectOption::cutBack()
{
    // The count serves as the highest index, so rows must be numbered without gaps: with four
    // options loaded, rows 4, 3 and 2 go and row 1 stays.
    for (int n = loadedOptions(); n >= 2; --n) {
        if (Options(n))
            RemoveControl(QStringLiteral("Options"), n);
        if (Image1(n))
            RemoveControl(QStringLiteral("Image1"), n);
    }
}

void frmSelectOption::registerWindow()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The picker hands its prepared window over; the answer is what the user left in it.
    Boxes::registerDialog(kName, [](const QVariantMap &arguments) {
        // The window travels as an integer inside the variant map. A missing entry converts to 0,
        // which is answered as a cancelled choice with option 0.
        auto *form = reinterpret_cast<frmSelectOption *>(arguments.value(QStringLiteral("Window")).value<quintptr>());
        if (!form)
            return QVariantMap{{QStringLiteral("Cancel"), true}, {QStringLiteral("OptionNumber"), 0}};
        auto *owner = reinterpret_cast<QWidget *>(arguments.value(QStringLiteral("Owner")).value<quintptr>());
        // The modal show returns after OK or Отмена has hidden the form; the fields are read after
        // that.
        form->Show(Forms::vbModal, owner);
        return QVariantMap{{QStringLiteral("Cancel"), form->Cancel}, {QStringLiteral("OptionNumber"), form->OptionNumber}};
    });
}
