// The small windows of the properties commands: a file's or folder's properties (name, kind,
// place, size, dates, attributes), both ends of a relative link, and the file picker of the
// work properties window.

#include "Tovrel/main/panels/ShellPanelsProps.h"

#include "Tovrel/main/panels/ShellPanels.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/panels/PanelProps.h"

#ifdef TOVREL_HAS_BROWSER
#include "Tovrel/dialogs/frmSelectFile.h"
#endif

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QVariantMap showFileProperties(const QVariantMap &arguments)
{
    const QString path = arguments.value(QStringLiteral("Path")).toString();
    const QList<QPair<QString, QString>> facts = PanelProps::facts(path);
    // Over the window it was opened from: the main window or the project navigator.
    QDialog w(QApplication::activeWindow());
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

// The link picture at the top left of a group box.
QLabel *linkPicture(const QPixmap &picture, const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(picture);
    return label;
}

// The main window's picture of relative links.
QPixmap relativePicture()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<Form1 *>(top))
            if (Forms::ImageList *images = form->panels().LargeImages(1); images && images->Exists(QStringLiteral("Relative")))
                return images->Item(QStringLiteral("Relative"))->Picture().pixmap();
    return {};
}

// Both ends of a relative link; only the names can change. OK asks for both. Both groups show
// the relative link's picture.
QVariantMap showRelativeProperties(const QVariantMap &arguments, const QPixmap &picture)
{
    // A fixed dialog of the main window's, centred on it, with no close box.
    QDialog w(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w.setObjectName(QStringLiteral("frmRelativeProp"));
    w.setWindowTitle(QStringLiteral("Свойства Родственного проекта"));
    auto *layout = new QVBoxLayout(&w);
    auto *own = new QGroupBox(QStringLiteral("Ссылка в текущем проекте:"));
    auto *ownRow = new QHBoxLayout(own);
    ownRow->addWidget(linkPicture(picture, "Picture1", own), 0, Qt::AlignTop);
    auto *ownForm = new QFormLayout;
    ownRow->addLayout(ownForm);
    QLineEdit *name = lineEdit(arguments, "txtName");
    ownForm->addRow(QStringLiteral("Имя (Псевдоним):"), name);
    const bool pathEnabled = arguments.value(QStringLiteral("PathEnabled")).toBool();
    auto *path = lineEdit(arguments, "txtPath", pathEnabled);
    auto *browse = new QPushButton(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    browse->setEnabled(pathEnabled);
    browse->setAutoDefault(false);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(path);
    pathRow->addWidget(browse);
    ownForm->addRow(QStringLiteral("Путь в дереве проектов:"), pathRow);
    auto *info = new QPlainTextEdit(arguments.value(QStringLiteral("txtDirinfo")).toString());
    info->setReadOnly(true);
    // "...": the relative project chosen again under the projects root; its name on disk and its
    // comments come along when it exists. A folder outside the projects tree is refused.
    QObject::connect(browse, &QPushButton::clicked, &w, [&w, path, name, info] {
        cQuenta &q = cQuenta::instance();
        const QString root = q.GetProjectsRoot();
        QString inTree;
        // The browser keeps the caption it was last shown with.
        if (!BrowseInRoot(QString(), root, inTree, 0) || inTree.isEmpty())
            return;
        QString chosen = PathInRoot(root, inTree);
        while (chosen.size() > 3 && chosen.endsWith(u'\\'))
            chosen.chop(1);
        if (root.isEmpty() || !WinPath::isAtOrUnder(chosen, root) || WinPath::samePath(chosen, root)) {
            Boxes::MsgBox(QStringLiteral("Родственный проект выбирается в дереве проектов"), Boxes::vbExclamation);
            return;
        }
        path->setText(q.Rel_Path(chosen, root));
        const QString native = WinPath::toNative(chosen);
        if (QFileInfo(native).isDir()) {
            name->setText(WinPath::nameFromNative(QFileInfo(native).fileName()));
            info->setPlainText(q.ReadTextFile(q.PathAndSlash(chosen) + QStringLiteral("dirinfo")));
        }
        w.activateWindow();
    });
    ownForm->addRow(QStringLiteral("О Родственном проекте:"), info);
    auto *back = new QGroupBox(QStringLiteral("Ссылка в Родственном проекте:"));
    auto *backRow = new QHBoxLayout(back);
    backRow->addWidget(linkPicture(picture, "Picture2", back), 0, Qt::AlignTop);
    auto *backForm = new QFormLayout;
    backRow->addLayout(backForm);
    QLineEdit *name2 = lineEdit(arguments, "txtName2");
    backForm->addRow(QStringLiteral("Имя (Псевдоним):"), name2);
    backForm->addRow(QStringLiteral("Путь в дереве проектов:"), lineEdit(arguments, "txtPath2", false));
    layout->addWidget(own);
    layout->addWidget(back);
    // "OK" at the bottom left (Enter), "Cancel" at the bottom right (Escape).
    auto *okButton = new QPushButton(QStringLiteral("OK"));
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);
    QObject::connect(okButton, &QPushButton::clicked, &w, [&] {
        if (name->text().isEmpty() || name2->text().isEmpty()) {
            Boxes::MsgBox(QStringLiteral("Заполните поля!"), Boxes::vbInformation);
            return;
        }
        w.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &w, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(okButton);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    const bool ok = w.exec() == QDialog::Accepted;
    return {{QStringLiteral("OKFlag"), ok},
            {QStringLiteral("txtName"), name->text()},
            {QStringLiteral("txtPath"), path->text()},
            {QStringLiteral("txtName2"), name2->text()}};
}

#ifdef TOVREL_HAS_BROWSER
// The file picker "frmSelectFile" of the work window: "Path" in; "Cancel" and the "chosen" names
// out.
QVariantMap showWorkFilePicker(const QVariantMap &a)
{
    QWidget *owner = QApplication::activeWindow();
    auto *images = qobject_cast<Forms::ImageList *>(a.value(QStringLiteral("images")).value<QObject *>());
    Dialogs::frmSelectFile picker(images, owner);
    picker.Path = a.value(QStringLiteral("Path")).toString();
    picker.Show(Forms::vbModal, owner);
    const QVariantMap answer{{QStringLiteral("Cancel"), picker.Cancel}, {QStringLiteral("chosen"), picker.chosen()}};
    Forms::Unload(&picker);
    return answer;
}
#endif

} // namespace

void ShellPanelsProps::registerObjectPropertiesWindow()
{
    const std::pair<const char *, Boxes::DialogFactory> windows[] = {
        {"frmFileProp", &showFileProperties},
        {"frmRelativeProp", [](const QVariantMap &a) { return showRelativeProperties(a, relativePicture()); }},
#ifdef TOVREL_HAS_BROWSER
        {"frmSelectWorkFiles", &showWorkFilePicker},
#endif
    };
    for (const auto &[name, factory] : windows)
        if (!Boxes::registeredDialog(QString::fromLatin1(name)))
            Boxes::registerDialog(QString::fromLatin1(name), factory);
}
