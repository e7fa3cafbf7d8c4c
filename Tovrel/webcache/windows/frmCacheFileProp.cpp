/*
 * Builds the properties window of a cached item in code and registers it with the box layer under
 * its name. The constructor makes the controls at fixed twip positions, then widens the caption
 * column if the font needs it and moves the rest right by the same amount. The registered callback
 * makes one window per request, fills it from the request's map, shows it modally and unloads it.
 */
#include "Tovrel/webcache/windows/frmCacheFileProp.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/Picture.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>

#include <algorithm>

namespace WebCache {

namespace {

// QPlainTextEdit is a plain Qt widget that works in pixels, so the twips used for the other
// controls are converted here. Read-only still lets the user select and copy the text.
QPlainTextEdit *lockedText(QWidget *parent, const char *name, double left, double top, double width, double height)
{
    auto *t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setReadOnly(true);
    t->setGeometry(Forms::Twips::toPixelsX(left), Forms::Twips::toPixelsY(top), Forms::Twips::toPixelsX(width),
                   Forms::Twips::toPixelsY(height));
    return t;
}

} // namespace

frmCacheFileProp::frmCacheFileProp(QWidget *owner) : Forms::Form(QStringLiteral("frmCacheFileProp"), owner)
{
    setCaption(QStringLiteral("Свойства объекта Кэша IE"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const auto label = [this](const char *name, const QString &caption, double top, double height) {
        auto *l = AddControl<Forms::Label>(QLatin1String(name));
        l->setCaption(caption);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->Move(720, top, 1635, height);
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Адрес в Интернет:"), 240, 255);
    Label2 = label("Label2", QStringLiteral("Путь к локальному файлу Кэша:"), 900, 615);
    Label3 = label("Label3", QStringLiteral("Размер файла:"), 1680, 255);
    // The captions' column is as wide as the font needs for the single-line ones; what stands
    // right of it moves over by as much, and the window grows with it.
    int column = Label1->width();
    // Label2 is left out because it is meant to wrap; measuring its long caption would stretch the
    // column. The 2 pixels are slack so that a caption that just fits does not wrap.
    for (Forms::Label *l : {Label1, Label3})
        column = std::max(column, l->fontMetrics().horizontalAdvance(l->text()) + 2);
    // Goes back to twips, the unit of the positions below. With 15 twips to a pixel, a column 109
    // pixels wide that needs 130 gives a shift of 315, and the window widens from 10020 to 10335.
    const double shift = Forms::Twips::fromPixelsX(column - Label1->width());
    for (Forms::Label *l : {Label1, Label2, Label3}) {
        l->resize(column, l->height());
        // The height follows the wrapped text at the new width but never drops below the designed
        // one.
        l->resize(column, std::max(l->height(), l->heightForWidth(column)));
    }
    txtURL = lockedText(client(), "txtURL", 2460 + shift, 60, 7455, 705);
    txtLocal = lockedText(client(), "txtLocal", 2460 + shift, 840, 7455, 765);
    txtSize = AddControl<Forms::TextBox>(QStringLiteral("txtSize"));
    txtSize->setLocked(true);
    txtSize->Move(2460 + shift, 1680, 2475, 285);
    picIc = AddControl<Forms::PictureBox>(QStringLiteral("picIc"));
    picIc->setBorderStyle(0);
    picIc->setAutoRedraw(true);
    picIc->Move(120, 120, 530, 530);
    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdOK->Move(7800 + shift, 1680, 2115, 375);
    setClientSize(10020 + shift, 2100);
    // Only hides the window; unloading is left to the callback in registerWindow, which does it
    // once Show returns.
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] { hide(); });
}

void frmCacheFileProp::registerWindow()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Boxes::registerDialog(QStringLiteral("frmCacheFileProp"), [](const QVariantMap &a) {
        // A fresh window each time, unloaded when it closes.
        frmCacheFileProp w(QApplication::activeWindow());
        w.runLoad();
        w.txtURL->setPlainText(a.value(QStringLiteral("URL")).toString());
        w.txtLocal->setPlainText(a.value(QStringLiteral("Local")).toString());
        w.txtSize->setText(a.value(QStringLiteral("Size")).toString());
        w.picIc->Cls();
        // A missing or foreign value gives a null QImage, which becomes an empty Picture below.
        const QImage picture = a.value(QStringLiteral("Picture")).value<QImage>();
        w.picIc->setPicture(picture.isNull() ? Forms::Picture()
                                             : Forms::Picture(QPixmap::fromImage(picture), Forms::Picture::vbPicTypeIcon));
        // Themed: the icon stands on the window's ground.
        if (a.value(QStringLiteral("Themed")).toBool())
            MakeGlimra::instance().MakeTransparentPicture(w.picIc);
        w.Show(Forms::vbModal);
        // The form may already be unloaded when Show returns, so unloading runs only while it is
        // still loaded.
        if (w.Loaded())
            w.runUnload(Forms::vbFormCode);
        return QVariantMap{};
    });
}

} // namespace WebCache
