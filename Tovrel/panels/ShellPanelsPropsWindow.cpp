// The properties window of a file or folder: its name, kind, place, size, dates and attributes.

#include "Tovrel/panels/ShellPanels.h"

#include "Platform/Core/Boxes.h"
#include "Tovrel/panels/PanelProps.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QVariantMap showFileProperties(const QVariantMap &arguments)
{
    const QString path = arguments.value(QStringLiteral("Path")).toString();
    const QList<QPair<QString, QString>> facts = PanelProps::facts(path);
    QDialog w;
    w.setObjectName(QStringLiteral("frmFileProp"));
    auto *layout = new QVBoxLayout(&w);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    if (facts.isEmpty())
        form->addRow(new QLabel(QStringLiteral("Объект не найден:")), new QLabel(path));
    for (const auto &[label, value] : facts) {
        auto *v = new QLabel(value);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(new QLabel(label), v);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &w, &QDialog::accept);
    layout->addWidget(buttons);
    w.setWindowTitle(QStringLiteral("Свойства: ") + (facts.isEmpty() ? path : facts.first().second));
    w.exec();
    return {{QStringLiteral("OKFlag"), true}};
}

} // namespace

void ShellPanels::registerObjectPropertiesWindow()
{
    if (!Boxes::registeredDialog(QStringLiteral("frmFileProp")))
        Boxes::registerDialog(QStringLiteral("frmFileProp"), &showFileProperties);
}
