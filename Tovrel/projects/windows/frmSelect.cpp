/*
 * Shows two dialogs and hands their results to callers as variant maps. Both take the same path: a
 * static ask makes the form as a local, fills it from the arguments, shows it and collects the
 * answer once it is hidden. The buttons therefore just set a flag and hide the form, since its
 * controls must still exist when the answer is read. Registration at the end makes these two, and
 * two further package dialogs, reachable by name.
 */
#include "Tovrel/projects/windows/frmSelect.h"

#include "Tovrel/projects/windows/frmPackItemProp.h"
#include "Tovrel/projects/windows/frmPackage.h"

#include "Tovrel/projects/windows/PackageWindows.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"

#include <QApplication>

namespace Pkg {

using namespace Forms;

// Makes the form with a single option row, element 1 of the control arrays "opt" and "Picture1".
// build loads further elements next to it, so the tops and heights set here are the base from
// which added rows are measured.
frmSelect::frmSelect(QWidget *owner) : Form(QStringLiteral("frmSelect"), owner)
{
    setCaption(QStringLiteral("Диалог выбора"));
    // These hints together give a title bar without a system menu or close button, which leaves OK
    // and Cancel as the usual ways out.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWidth(5280);
    setHeight(1530);
    lblTilte = new Label(this, QStringLiteral("lblTilte"));
    lblTilte->setCaption(QStringLiteral("Выберите действие:"));
    lblTilte->Move(780, 60, 4395, 195);
    auto *pic = new PictureBox(this, QStringLiteral("Picture1"), 1);
    pic->Move(120, 420, 530, 530);
    pic->setAutoRedraw(true);
    auto *o = new OptionButton(this, QStringLiteral("opt"), 1);
    o->setCaption(QStringLiteral("Option1"));
    o->Move(780, 540, 4395, 255);
    cmdOK = new CommandButton(this, QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(750, 1080, 1095, 375);
    cmdOK->setDefaultButton(true);
    cmdCancel = new CommandButton(this, QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->Move(4080, 1080, 1095, 375);
    cmdCancel->setCancel(true);
    // The choice is recorded at the click: answer reads optNumber and does not look at the option
    // buttons.
    connect(o, &OptionButton::Click, this, [this] { optNumber = 1; });
    connect(cmdOK, &CommandButton::Click, this, [this] {
        Cancel = false;
        Hide();
    });
    connect(cmdCancel, &CommandButton::Click, this, [this] {
        Cancel = true;
        Hide();
    });
}

// Fits the one-row form to the options. Tops and heights grow from their present values and array
// elements are loaded anew, so it is meant to run once on a fresh form, as ask does. With three
// options and a row of 530 the form grows from 1530 to 2590, the third option stands at 1600 and
// OK moves from 1080 to 2140.
void frmSelect::build(const QVariantMap &args, const QHash<QString, QPixmap> &pictures)
{
    setCaption(args.value(QStringLiteral("caption")).toString());
    lblTilte->setCaption(args.value(QStringLiteral("prompt")).toString());
    const QStringList options = args.value(QStringLiteral("options")).toStringList();
    const QStringList keys = args.value(QStringLiteral("pictures")).toStringList();
    const double row = picture(1)->Height();
    for (int k = 1; k <= options.size(); ++k) {
        if (k > 1) {
            auto *o = LoadElement<OptionButton>(QStringLiteral("opt"), k);
            LoadElement<PictureBox>(QStringLiteral("Picture1"), k);
            // k is captured by value, because the loop variable is gone by the time the option is
            // clicked.
            connect(o, &OptionButton::Click, this, [this, k] { optNumber = qint16(k); });
            opt(k)->setTop(opt(k - 1)->Top() + row);
            picture(k)->setTop(picture(k - 1)->Top() + row);
            setHeight(Height() + row);
            cmdOK->setTop(cmdOK->Top() + row);
            cmdCancel->setTop(cmdOK->Top());
        }
        opt(k)->setCaption(options[k - 1]);
        opt(k)->setVisible(true);
        picture(k)->setVisible(true);
        picture(k)->Cls();
        // A key list shorter than the options yields an empty key here, and a row whose key has no
        // entry in pictures is left without one.
        const QString key = keys.value(k - 1);
        if (pictures.contains(key))
            picture(k)->setPicture(Forms::Picture(pictures.value(key)));
    }
    // "disabled": the numbers of the options shown that cannot be chosen.
    for (const QVariant &v : args.value(QStringLiteral("disabled")).toList())
        if (const int k = v.toInt(); k >= 1 && k <= options.size())
            opt(k)->setEnabled(false);
    // "default" 0: no option is on, and OK answers 0.
    const int d = args.value(QStringLiteral("default"), 1).toInt();
    // An absent "default" counts as 1, so the first option starts on.
    optNumber = d == 0 ? 0 : 1;
    if (d >= 1 && d <= options.size())
        opt(d)->setValue(true);
}

QVariantMap frmSelect::answer() const
{
    return {{QStringLiteral("Cancel"), Cancel}, {QStringLiteral("optNumber"), int(optNumber)}};
}

QVariantMap frmSelect::ask(const QVariantMap &args)
{
    frmSelect dialog(QApplication::activeWindow());
    // Each option's picture: a step kind's own, an application's as its step shows it.
    QHash<QString, QPixmap> pictures;
    const QVariantMap images = args.value(QStringLiteral("images")).toMap();
    for (const QString &key : args.value(QStringLiteral("pictures")).toStringList()) {
        // Options that share a key share one entry, and an empty key gets none.
        if (key.isEmpty() || pictures.contains(key))
            continue;
        // An image passed by the caller wins over the built-in picture of the same key.
        pictures.insert(key, images.contains(key) ? QPixmap::fromImage(images.value(key).value<QImage>())
                                                  : frmPackage::stepPicture(key));
    }
    dialog.build(args, pictures);
    // Set before showing, so that a form that goes away without either button counts as cancelled;
    // only OK turns it to false.
    dialog.Cancel = true;
    // The runner's choice stays on top and modeless, the run waiting for it; modal when asked
    // (the disk-format command) or while a modal window would block a modeless one.
    if (args.value(QStringLiteral("Modal")).toBool() || QApplication::activeModalWidget()) {
        dialog.Show(vbModal);
    } else {
        // The flag is set before Show, because Qt hides a window whose flags change while it is
        // visible.
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        dialog.Show(vbModeless);
        // A modeless Show does not wait for the user, so without this the answer would be read
        // before a choice was made. Either button hides the form and so ends the wait.
        Vb::WaitUntil([&dialog] { return !dialog.isVisible(); }, -1);
    }
    return dialog.answer();
}

// Lays out five rows 360 apart, from 120 to 1560, the last holding the taller comments box. File
// name, folder and format are locked because they are for display: answer returns just the title
// and the comments.
frmPackageProp::frmPackageProp(QWidget *owner) : Form(QStringLiteral("frmPackageProp"), owner)
{
    setCaption(QStringLiteral("Свойства Пакета"));
    setFixedDialog();
    setWidth(6690);
    setHeight(3180);
    auto label = [this](const QString &name, const QString &caption, double top) {
        auto *l = new Label(this, name);
        l->setCaption(caption);
        l->Move(120, top, 1455, 255);
    };
    auto box = [this](const QString &name, double top, bool locked) {
        auto *t = new TextBox(this, name);
        t->Move(1620, top, 4935, 285);
        t->setLocked(locked);
        return t;
    };
    label(QStringLiteral("lblTitle"), QStringLiteral("Имя:"), 120);
    txtTitle = box(QStringLiteral("txtTitle"), 120, false);
    label(QStringLiteral("lblFileName"), QStringLiteral("Имя файла:"), 480);
    txtFileName = box(QStringLiteral("txtFileName"), 480, true);
    label(QStringLiteral("lblFolder"), QStringLiteral("Папка:"), 840);
    txtFolder = box(QStringLiteral("txtFolder"), 840, true);
    label(QStringLiteral("lblVersion"), QStringLiteral("Формат:"), 1200);
    txtVersion = box(QStringLiteral("txtVersion"), 1200, true);
    label(QStringLiteral("lblComments"), QStringLiteral("Комментарии:"), 1560);
    txtComments = new MultiLineText(this, QStringLiteral("txtComments"));
    txtComments->Move(1620, 1560, 4935, 675);
    txtComments->useToolTipColours();
    Picture1 = new PictureBox(this, QStringLiteral("Picture1"));
    Picture1->Move(120, 2280, 530, 530);
    Picture1->setBorderStyle(0);
    // stepPicture is static, so the picture is available without a package window.
    Picture1->setPicture(Forms::Picture(frmPackage::stepPicture(QStringLiteral("Package"))));
    cmdOk = new CommandButton(this, QStringLiteral("cmdOk"));
    cmdOk->setCaption(QStringLiteral("OK"));
    cmdOk->setDefaultButton(true);
    cmdOk->Move(3960, 2400, 1215, 375);
    cmdCancel = new CommandButton(this, QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->setCancel(true);
    cmdCancel->Move(5340, 2400, 1215, 375);
    connect(cmdOk, &CommandButton::Click, this, [this] {
        OKFlag = true;
        Hide();
    });
    connect(cmdCancel, &CommandButton::Click, this, [this] {
        CancelFlag = true;
        Hide();
    });
}

// Clears both flags first, so a form filled a second time does not carry over its earlier answer.
// An argument missing from the map leaves its box empty.
void frmPackageProp::fill(const QVariantMap &args)
{
    OKFlag = CancelFlag = false;
    txtTitle->setText(args.value(QStringLiteral("txtTitle")).toString());
    txtFileName->setText(args.value(QStringLiteral("txtFileName")).toString());
    txtFolder->setText(args.value(QStringLiteral("txtFolder")).toString());
    txtVersion->setText(args.value(QStringLiteral("txtVersion")).toString());
    txtComments->setTextCrLf(args.value(QStringLiteral("txtComments")).toString());
}

// The texts are returned after a cancel too, so a caller must check OKFlag before taking them.
// CancelFlag is not passed on: OKFlag is false both for a cancel and for a form closed in another
// way.
QVariantMap frmPackageProp::answer() const
{
    return {{QStringLiteral("OKFlag"), OKFlag},
            {QStringLiteral("txtTitle"), txtTitle->Text()},
            {QStringLiteral("txtComments"), txtComments->TextCrLf()}};
}

QVariantMap frmPackageProp::ask(const QVariantMap &args)
{
    frmPackageProp dialog(QApplication::activeWindow());
    dialog.fill(args);
    dialog.Show(vbModal);
    return dialog.answer();
}

// Ties each dialog name to a function that takes and returns a variant map. Callers ask by these
// strings, so a name changed here must change with them.
void registerPackageDialogs()
{
    Boxes::registerDialog(QStringLiteral("frmSelect"), &frmSelect::ask);
    Boxes::registerDialog(QStringLiteral("frmPackageProp"), &frmPackageProp::ask);
    Boxes::registerDialog(QStringLiteral("frmPackItemProp"), &frmPackItemProp::ask);
    // A new package of "folder": its name asked, then its window until it closes; nothing out.
    Boxes::registerDialog(QStringLiteral("frmPackage"), [](const QVariantMap &args) {
        PackageWindows::newPackage(args.value(QStringLiteral("folder")).toString(), QApplication::activeWindow());
        return QVariantMap();
    });
}

} // namespace Pkg
