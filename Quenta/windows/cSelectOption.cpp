/*
 * Asks the user to pick one of several option buttons and leaves the answer in Value and Cancel.
 * AddOption grows the window by one numbered button per call, and Show lays out the rest, waits
 * for the choice and reads it back. OptionsCount, counted from 1, ties the two together. One
 * window is created on first use and reused, so each Show ends by cutting it back, zeroing the
 * count and letting go of the image list. The image list and the options must therefore be set
 * again before every question.
 */
#include "Quenta/windows/cSelectOption.h"

#include "Glimra/MakeGlimra.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/windows/frmSelectOption.h"

#include <QStringList>

namespace {
void report(const Vb::VbError &e, const char *member)
{
    Boxes::msgError(e.number(), QString::fromLatin1(member), e.description());
}
} // namespace

// Defined here and not in the header, because the unique_ptr to frmSelectOption needs the complete
// type to destroy it.
cSelectOption::cSelectOption() = default;
cSelectOption::~cSelectOption() = default;

cSelectOption &cSelectOption::global()
{
    static cSelectOption one;
    return one;
}

frmSelectOption *cSelectOption::window()
{
    if (!m_form) {
        m_form = std::make_unique<frmSelectOption>();
        m_form->runLoad();
    }
    return m_form.get();
}

void cSelectOption::AddOption(const QString &Caption, const QString &Icon)
{
    m_hasImages = !Imagelist.isNull();
    // Raised before the button is loaded, so options run from 1 and match the numbers that Value
    // uses.
    ++OptionsCount;
    const int n = OptionsCount;
    frmSelectOption *form = window();
    Forms::OptionButton *option = nullptr;
    try {
        option = form->loadOption(n);
        if (n > 1) {
            // Each later option stands 60 below the one above: with Top 600 and Height 300 there,
            // this one gets Top 960.
            Forms::OptionButton *before = form->Options(n - 1);
            option->setTop(before->Top() + before->Height() + 60);
        }
        option->show();
        if (m_hasImages) {
            Forms::PictureBox *picture = form->loadImage(n);
            const double tpp = Forms::Twips::perPixelX();
            picture->setHeight(Imagelist->ImageHeight() * tpp);
            picture->setWidth(Imagelist->ImageWidth() * tpp);
            // The option takes the picture's height, so the next option, placed from this one's
            // Top and Height, also clears the picture.
            option->setHeight(picture->Height());
            // The gap is a quarter of the picture: a width of 480 puts the option 600 right of the
            // picture's left edge and takes the same 600 off its width.
            option->setLeft(picture->Left() + picture->Width() * 1.25);
            option->setWidth(form->lblPrompt()->Width() - picture->Width() * 1.25);
            if (!Icon.isEmpty()) {
                // An image that cannot be found or drawn is swallowed here; in the outer handler
                // it would cost the option its position and caption.
                try {
                    if (Forms::ListImage *image = Imagelist->ItemOf(Icon)) {
                        picture->setPicture(image->Picture());
                        // The picture stands on the window's ground, its back colour left out.
                        MakeGlimra::instance().MakeTransparentPicture(picture);
                    }
                } catch (const Vb::VbError &) {
                }
            }
            picture->setTop(option->Top());
            picture->setLeft(form->Image1(1)->Left());
            picture->show();
        } else {
            option->setLeft(form->lblPrompt()->Left());
            option->setWidth(form->lblPrompt()->Width());
        }
        option->setCaption(Caption);
    } catch (const Vb::VbError &e) {
        report(e, "cSelectOption.AddOption");
    }
}

void cSelectOption::Show(qint16 Modality, QWidget *Form1, float Left, float Top)
{
    frmSelectOption *form = window();
    // Run on both ways out, so that the next AddOption starts again at option 1.
    auto finish = [&] {
        OptionsCount = 0;
        Imagelist = nullptr;
        form->cutBack();
        form->Hide();
    };
    // A single option is no question: it is answered with 1 and the window is not shown.
    if (OptionsCount == 1) {
        Value = 1;
        Cancel = false;
        finish();
        return;
    }
    const int n = OptionsCount;
    try {
        Forms::OptionButton *last = form->Options(n);
        // A missing last button becomes an error that the handler below reports; showing then goes
        // on.
        if (!last)
            Vb::raise(9, QStringLiteral("Subscript out of range"));
        form->cmdOK()->setTop(last->Top() + last->Height() + 120);
        form->cmdCancel()->setTop(form->cmdOK()->Top());
    } catch (const Vb::VbError &e) {
        report(e, "cSelectOption.Show");
    }
    // Border and title bar together. Added to the height so that the inner area ends 60 below the
    // OK button.
    const double frame = form->Height() - form->ScaleHeight();
    form->setHeight(form->cmdOK()->Top() + form->cmdOK()->Height() + frame + 60);
    if (StartUpPosition == 0) {
        form->setLeft(Left);
        form->setTop(Top);
    } else if (StartUpPosition == 1 && Form1) {
        const double ownerWidth = Forms::Twips::fromPixelsX(Form1->frameGeometry().width());
        const double ownerHeight = Forms::Twips::fromPixelsY(Form1->frameGeometry().height());
        form->setLeft(ownerWidth / 2 - form->Width() / 2);
        form->setTop(ownerHeight / 2 - form->Height() / 2);
    }
    // A preset outside the options falls back to 1: Value 5 with three options selects the first.
    const int first = (Value >= 1 && Value <= std::max(n, 1) && form->Options(Value)) ? Value : 1;
    form->OptionNumber = first;
    if (auto *o = form->Options(first))
        o->setValue(true);
    if (!Title.trimmed().isEmpty())
        form->setCaption(Title);
    if (!Prompt.trimmed().isEmpty())
        form->lblPrompt()->setCaption(Prompt);
    // setTabOrder puts the second widget after the first, so the pairs have to be linked in
    // ascending order.
    for (int i = 2; i <= form->loadedOptions(); ++i)
        QWidget::setTabOrder(form->Options(i - 1), form->Options(i));
    // Assumed until something clears it, so a window that merely goes away counts as cancelled.
    form->Cancel = true;
    if (Modality == 1) {
        QStringList captions;
        for (int i = 1; i <= form->loadedOptions(); ++i)
            captions << form->Options(i)->Caption();
        // Window and owner travel as plain integers, so both must stay alive during the call. Keys
        // absent from the answer read as a cancel.
        const QVariantMap answer = Boxes::Dialog(
            frmSelectOption::kName,
            {{QStringLiteral("Window"), QVariant::fromValue(quintptr(form))},
             {QStringLiteral("Owner"), QVariant::fromValue(quintptr(Form1))},
             {QStringLiteral("Caption"), form->Caption()},
             {QStringLiteral("Prompt"), form->lblPrompt()->Caption()},
             {QStringLiteral("Options"), captions},
             {QStringLiteral("OptionNumber"), form->OptionNumber}});
        form->Cancel = answer.value(QStringLiteral("Cancel"), true).toBool();
        form->OptionNumber = answer.value(QStringLiteral("OptionNumber"), 0).toInt();
    } else {
        form->Show(Forms::vbModeless, Form1);
        Vb::WaitUntil([form] { return !form->isVisible(); }, -1);
    }
    // Read before finish, which resets the window.
    Value = form->OptionNumber;
    Cancel = form->Cancel;
    if (Cancel)
        Value = 0;
    finish();
}
