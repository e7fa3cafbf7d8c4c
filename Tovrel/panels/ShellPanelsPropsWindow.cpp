// The small windows of the properties commands: a file's or folder's properties (name, kind,
// place, size, dates, attributes), both ends of a relative link, and a project's comment.

#include "Tovrel/panels/ShellPanels.h"

#include "Platform/Core/Boxes.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelProps.h"

#ifdef TOVREL_HAS_PACKAGES
#include "Tovrel/projects/PackageFile.h"
#endif

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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

QLineEdit *lineEdit(const QVariantMap &arguments, const char *name, bool enabled = true)
{
    auto *e = new QLineEdit(arguments.value(QString::fromLatin1(name)).toString());
    e->setObjectName(QString::fromLatin1(name));
    e->setEnabled(enabled);
    return e;
}

// Both ends of a relative link; only the names can change. OK asks for both.
QVariantMap showRelativeProperties(const QVariantMap &arguments)
{
    QDialog w;
    w.setObjectName(QStringLiteral("frmRelativeProp"));
    w.setWindowTitle(QStringLiteral("Свойства Родственного проекта"));
    auto *layout = new QVBoxLayout(&w);
    auto *own = new QGroupBox(QStringLiteral("Ссылка в текущем проекте:"));
    auto *ownForm = new QFormLayout(own);
    QLineEdit *name = lineEdit(arguments, "txtName");
    ownForm->addRow(QStringLiteral("Имя:"), name);
    ownForm->addRow(QStringLiteral("Путь:"), lineEdit(arguments, "txtPath", arguments.value(QStringLiteral("PathEnabled")).toBool()));
    auto *info = new QPlainTextEdit(arguments.value(QStringLiteral("txtDirinfo")).toString());
    info->setReadOnly(true);
    ownForm->addRow(QStringLiteral("О Проекте:"), info);
    auto *back = new QGroupBox(QStringLiteral("Ссылка в Родственном проекте:"));
    auto *backForm = new QFormLayout(back);
    QLineEdit *name2 = lineEdit(arguments, "txtName2");
    backForm->addRow(QStringLiteral("Имя:"), name2);
    backForm->addRow(QStringLiteral("Путь:"), lineEdit(arguments, "txtPath2", false));
    layout->addWidget(own);
    layout->addWidget(back);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &w, [&] {
        if (name->text().isEmpty() || name2->text().isEmpty()) {
            Boxes::MsgBox(QStringLiteral("Заполните поля!"), Boxes::vbExclamation);
            return;
        }
        w.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &w, &QDialog::reject);
    layout->addWidget(buttons);
    const bool ok = w.exec() == QDialog::Accepted;
    return {{QStringLiteral("OKFlag"), ok},
            {QStringLiteral("txtName"), name->text()},
            {QStringLiteral("txtName2"), name2->text()}};
}

// The comment of a project (its dirinfo) or of a package, edited; of a shortcut or URL file,
// shown.
QVariantMap showProjectInformation(const QVariantMap &arguments)
{
    const QString path = arguments.value(QStringLiteral("fPath")).toString();
    const int type = arguments.value(QStringLiteral("typeObject")).toInt();
    cQuenta &q = cQuenta::instance();
    QString text;
    bool editable = type == 0 || type == 2;
#ifdef TOVREL_HAS_PACKAGES
    QString packageName;
    int headerLength = 0;
    if (type == 5) {
        Pkg::ReadPackageHeader(path, packageName, text, headerLength);
        editable = true;
    }
#endif
    if (type == 0 || type == 2)
        text = q.ReadTextFile(path);
    QDialog w;
    w.setObjectName(QStringLiteral("frmAboutPrj"));
    w.setWindowTitle(QStringLiteral("О Проекте"));
    auto *layout = new QVBoxLayout(&w);
    layout->addWidget(new QLabel(path));
    auto *edit = new QPlainTextEdit(text);
    edit->setReadOnly(!editable);
    layout->addWidget(edit);
    auto *buttons = new QDialogButtonBox(editable ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &w, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &w, &QDialog::reject);
    layout->addWidget(buttons);
    const bool ok = w.exec() == QDialog::Accepted;
    if (ok && editable && edit->toPlainText() != text) {
#ifdef TOVREL_HAS_PACKAGES
        if (type == 5)
            Pkg::WritePackageHeader(packageName, path, true, QString(), edit->toPlainText());
        else
#endif
            q.SaveTextFile(path, edit->toPlainText());
    }
    return {{QStringLiteral("OKFlag"), ok}};
}

} // namespace

void ShellPanels::registerObjectPropertiesWindow()
{
    const std::pair<const char *, Boxes::DialogFactory> windows[] = {
        {"frmFileProp", &showFileProperties},
        {"frmRelativeProp", &showRelativeProperties},
        {"frmAboutPrj", &showProjectInformation},
    };
    for (const auto &[name, factory] : windows)
        if (!Boxes::registeredDialog(QString::fromLatin1(name)))
            Boxes::registerDialog(QString::fromLatin1(name), factory);
}
