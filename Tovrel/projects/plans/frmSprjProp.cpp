#include "Tovrel/projects/plans/frmSprjProp.h"

#include "Platform/Core/Boxes.h"

#include <QApplication>

using namespace Forms;

frmSprjProp::frmSprjProp(QWidget *owner) : Form(QStringLiteral("frmSprjProp"), owner)
{
    setCaption(QStringLiteral("Свойства"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWidth(7200);
    setHeight(1560);
    QList<Label *> labels;
    auto label = [this, &labels](const char *name, const QString &caption, double top) {
        auto *l = new Label(this, QString::fromLatin1(name));
        l->Move(60, top, 1635, 255);
        l->setAutoSize(true);
        l->setCaption(caption);
        labels << l;
    };
    label("Label1", QStringLiteral("Наименование:"), 60);
    label("Label4", QStringLiteral("Составной проект:"), 420);
    label("Label2", QStringLiteral("Имя файла:"), 780);
    label("Label3", QStringLiteral("Версия формата:"), 1140);
    txtTitle = new TextBox(this, QStringLiteral("txtTitle"));
    txtTitle->Move(1740, 0, 5355, 315);
    txtPrj = new TextBox(this, QStringLiteral("txtPrj"));
    txtPrj->Move(1740, 360, 5355, 315);
    txtPrj->setEnabled(false);
    txtFileName = new TextBox(this, QStringLiteral("txtFileName"));
    txtFileName->Move(1740, 720, 2235, 315);
    txtFileName->setEnabled(false);
    txtVer = new TextBox(this, QStringLiteral("txtVer"));
    txtVer->Move(1740, 1140, 2235, 285);
    txtVer->setEnabled(false);
    // A caption wider than its column moves the boxes right; the long boxes keep their right edge.
    double widest = 0;
    for (Label *l : labels)
        widest = std::max(widest, l->Left() + l->Width());
    if (const double shift = widest + 60 - 1740; shift > 0) {
        for (TextBox *t : {txtTitle, txtPrj, txtFileName, txtVer})
            t->setLeft(t->Left() + shift);
        for (TextBox *t : {txtTitle, txtPrj})
            t->setWidth(t->Width() - shift);
    }
    cmdOK = new CommandButton(this, QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(4140, 1140, 915, 315);
    cmdOK->setDefaultButton(true);
    cmdCancel = new CommandButton(this, QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->Move(6240, 1140, 855, 315);
    cmdCancel->setCancel(true);
    cmdHelp = new CommandButton(this, QStringLiteral("cmdHelp"));
    cmdHelp->setCaption(QStringLiteral("Справка"));
    cmdHelp->Move(6240, 780, 855, 315);
    connect(cmdOK, &CommandButton::Click, this, [this] {
        OK = true;
        Hide();
    });
    connect(cmdCancel, &CommandButton::Click, this, [this] { Hide(); });
}

void frmSprjProp::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmSprjProp"), [](const QVariantMap &a) {
        QWidget *owner = QApplication::activeWindow();
        frmSprjProp dlg(owner);
        dlg.txtTitle->setText(a.value(QStringLiteral("Title")).toString());
        dlg.txtPrj->setText(a.value(QStringLiteral("Prj")).toString());
        dlg.txtFileName->setText(a.value(QStringLiteral("FileName")).toString());
        dlg.txtVer->setText(a.value(QStringLiteral("Ver")).toString());
        dlg.Show(vbModal, owner);
        return QVariantMap{{QStringLiteral("OK"), dlg.OK}, {QStringLiteral("Title"), dlg.txtTitle->text()}};
    });
}
