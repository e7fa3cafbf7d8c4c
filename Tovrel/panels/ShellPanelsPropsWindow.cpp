// The small windows of the properties commands: a file's or folder's properties (name, kind,
// place, size, dates, attributes), both ends of a relative link, and the work dialog.

#include "Tovrel/panels/ShellPanels.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/panels/PanelProps.h"

#ifdef TOVREL_HAS_BROWSER
#include "Tovrel/dialogs/frmSelectFile.h"
#include "Tovrel/dialogs/modLAN.h"
#endif

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The labels and values come ready from PanelProps::facts, so this window only lays them out.
// OKFlag is true however the window is closed, because there is nothing to edit or cancel.
QVariantMap showFileProperties(const QVariantMap &arguments)
{
    const QString path = arguments.value(QStringLiteral("Path")).toString();
    const QList<QPair<QString, QString>> facts = PanelProps::facts(path);
    QDialog w;
    w.setObjectName(QStringLiteral("frmFileProp"));
    auto *layout = new QVBoxLayout(&w);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // An empty list of facts stands for an object that was not found; the window still opens and
    // shows the path that was asked for.
    if (facts.isEmpty())
        form->addRow(new QLabel(QStringLiteral("Объект не найден:")), new QLabel(path));
    for (const auto &[label, value] : facts) {
        auto *v = new QLabel(value);
        // Lets the user mark a value with the mouse and copy it, which a plain label does not
        // allow.
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(new QLabel(label), v);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &w, &QDialog::accept);
    layout->addWidget(buttons);
    // The value of the first fact serves as the title. first() may not be called on an empty list,
    // hence the path in that case.
    w.setWindowTitle(QStringLiteral("Свойства: ") + (facts.isEmpty() ? path : facts.first().second));
    w.exec();
    return {{QStringLiteral("OKFlag"), true}};
}

// One string is both the key of the starting text and the object name. A missing key gives an
// empty field. The edit has no parent yet: the caller has to put it into a layout, through which
// the dialog comes to own it.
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
    ownForm->addRow(QStringLiteral("Имя (Псевдоним):"), name);
    // Governs the path field and its browse button together. When the caller leaves the key out,
    // it reads as false and the path cannot be changed.
    const bool pathEnabled = arguments.value(QStringLiteral("PathEnabled")).toBool();
    auto *path = lineEdit(arguments, "txtPath", pathEnabled);
    auto *browse = new QPushButton(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    browse->setEnabled(pathEnabled);
    // Keeps the Enter key for the OK button; an auto-default button could take it over when
    // focused.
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
        QString title = QStringLiteral("Выбор Составного проекта");
        QString chosen = BrowseForFolder(0, title, 0, root, 0, false);
        // Trailing backslashes go, except on a drive root: "D:\Prj\" becomes "D:\Prj", while "D:\"
        // has only three characters and stays whole.
        while (chosen.size() > 3 && chosen.endsWith(u'\\'))
            chosen.chop(1);
        // An empty result means no folder was chosen, so all the fields keep their contents.
        if (chosen.isEmpty())
            return;
        // The projects root itself is refused too, as a link needs a project below it. With no
        // root configured, every choice is refused.
        if (root.isEmpty() || !WinPath::isAtOrUnder(chosen, root) || WinPath::samePath(chosen, root)) {
            Boxes::MsgBox(QStringLiteral("Родственный проект выбирается в дереве проектов"), Boxes::vbExclamation);
            return;
        }
        // The field holds the path relative to the projects root, not the full one. It is set
        // before the disk is looked at, so a folder that does not exist changes the path but
        // leaves name and comments as they were.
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
    auto *backForm = new QFormLayout(back);
    QLineEdit *name2 = lineEdit(arguments, "txtName2");
    backForm->addRow(QStringLiteral("Имя (Псевдоним):"), name2);
    // Shown for information only: the field is disabled and its text is not part of the answer.
    backForm->addRow(QStringLiteral("Путь в дереве проектов:"), lineEdit(arguments, "txtPath2", false));
    layout->addWidget(own);
    layout->addWidget(back);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Capturing by reference works here because exec() below runs inside this function, while the
    // locals are still alive.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &w, [&] {
        // Returning without accept() keeps the window open with everything typed so far.
        if (name->text().isEmpty() || name2->text().isEmpty()) {
            Boxes::MsgBox(QStringLiteral("Заполните поля!"), Boxes::vbInformation);
            return;
        }
        w.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &w, &QDialog::reject);
    layout->addWidget(buttons);
    const bool ok = w.exec() == QDialog::Accepted;
    // The texts are filled in after Cancel as well, so the caller has to look at OKFlag before
    // using them.
    return {{QStringLiteral("OKFlag"), ok},
            {QStringLiteral("txtName"), name->text()},
            {QStringLiteral("txtPath"), path->text()},
            {QStringLiteral("txtName2"), name2->text()}};
}

#ifdef TOVREL_HAS_BROWSER
// "Добавить файлы...": the file picker on the folder of the line the cursor is on (else the first
// line); the chosen names join the masks.
void addFilesAsMasks(QPlainTextEdit *paths, QLineEdit *masks)
{
    // The cursor's line is preferred so that the user can choose among several folders. If it is
    // blank, the first line with text is taken; if there is none, nothing happens.
    QString folder = paths->textCursor().block().text().trimmed();
    if (folder.isEmpty())
        for (const QString &l : paths->toPlainText().split(u'\n'))
            if (!l.trimmed().isEmpty()) {
                folder = l.trimmed();
                break;
            }
    if (folder.isEmpty())
        return;
    // A network path is connected before the existence test, which could otherwise fail for a
    // share that is not connected yet.
    if (folder.startsWith(QLatin1String("\\\\")))
        modLAN::Connect(folder);
    if (!Fso::FolderExists(folder)) {
        Boxes::MsgBox(QStringLiteral("Папка \r\n") + folder + QStringLiteral("\r\nне существует!"), Boxes::vbCritical);
        return;
    }
    if (folder.size() > 3 && folder.endsWith(u'\\'))
        folder.chop(1);
    // Goes by name to showWorkFilePicker, which registerObjectPropertiesWindow puts in the dialog
    // table.
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmSelectWorkFiles"), {{QStringLiteral("Path"), folder}});
    // An answer without the "Cancel" field counts as cancelled, so the masks change only on an
    // explicit false.
    if (answer.value(QStringLiteral("Cancel"), true).toBool())
        return;
    // The old masks keep their order and lose blanks and empty parts. New names follow unless
    // present in any letter case: "*.cpp, main.h" with "MAIN.H" and "a.txt" chosen gives
    // "*.cpp,main.h,a.txt".
    QStringList list;
    for (const QString &m : masks->text().split(u','))
        if (!m.trimmed().isEmpty())
            list << m.trimmed();
    for (const QString &name : answer.value(QStringLiteral("chosen")).toStringList())
        if (!list.contains(name, Qt::CaseInsensitive))
            list << name;
    masks->setText(list.join(u','));
}

// The file picker "frmSelectFile" of the work window: "Path" in; "Cancel" and the "chosen" names
// out.
QVariantMap showWorkFilePicker(const QVariantMap &a)
{
    QWidget *owner = QApplication::activeWindow();
    Dialogs::frmSelectFile picker(nullptr, owner);
    picker.Path = a.value(QStringLiteral("Path")).toString();
    picker.Show(Forms::vbModal, owner);
    // The result is copied out of the picker before Unload is called on it.
    const QVariantMap answer{{QStringLiteral("Cancel"), picker.Cancel}, {QStringLiteral("chosen"), picker.chosen()}};
    Forms::Unload(&picker);
    return answer;
}
#endif

// The work dialog "Свойства Рабочего каталога": the name, the folders and masks of the main and
// the additional panel (one folder a line, masks joined by commas) and the three options. Takes
// the fields of PanelProps::workDialog (and "LvwPath"/"Template" of a new work); answers with
// the same fields, oFlag after OK and cFlag after Cancel.
QVariantMap showWorkProperties(const QVariantMap &a)
{
    QDialog w;
    w.setObjectName(QStringLiteral("frmWorkProp"));
    w.setWindowTitle(QStringLiteral("Свойства Рабочего каталога"));
    auto *layout = new QVBoxLayout(&w);
    auto *nameForm = new QFormLayout;
    auto *name = new QLineEdit(a.value(QStringLiteral("txtName")).toString());
    name->setObjectName(QStringLiteral("txtName"));
    nameForm->addRow(QStringLiteral("Имя:"), name);
    layout->addLayout(nameForm);
    // The presence of the numbered key decides, not its contents: an empty "LvwPath1" stays empty
    // and does not fall back to "LvwPath". The masks below follow the same rule.
    const QStringList main = a.contains(QStringLiteral("LvwPath1")) ? a.value(QStringLiteral("LvwPath1")).toStringList()
                                                                   : a.value(QStringLiteral("LvwPath")).toStringList();
    const QString mainMasks = a.contains(QStringLiteral("LvwTemplates1")) ? a.value(QStringLiteral("LvwTemplates1")).toString()
                                                                          : a.value(QStringLiteral("Template")).toString();
    // Without masks of its own the additional panel starts with the main ones; a key that is
    // present but empty leaves the field empty.
    const QString addMasks = a.value(QStringLiteral("LvwTemplates2"), mainMasks).toString();
    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("SSTab1"));
    QPlainTextEdit *paths[2];
    QLineEdit *masks[2];
    const QStringList pathLists[2] = {main, a.value(QStringLiteral("LvwPath2")).toStringList()};
    const QString maskTexts[2] = {mainMasks, addMasks};
    const QString tabNames[2] = {QStringLiteral("Основная панель"), QStringLiteral("Дополнительная панель")};
    // Index 0 is the main panel and 1 the additional one, while the object names count from 1:
    // paths[0] is "LvwPath1".
    for (int k = 0; k < 2; ++k) {
        auto *page = new QWidget;
        auto *form = new QFormLayout(page);
        paths[k] = new QPlainTextEdit(pathLists[k].join(u'\n'));
        paths[k]->setObjectName(QStringLiteral("LvwPath%1").arg(k + 1));
        masks[k] = new QLineEdit(maskTexts[k]);
        masks[k]->setObjectName(QStringLiteral("LvwTemplates%1").arg(k + 1));
        form->addRow(QStringLiteral("Папки:"), paths[k]);
        form->addRow(QStringLiteral("Шаблоны:"), masks[k]);
#ifdef TOVREL_HAS_BROWSER
        auto *add = new QPushButton(QStringLiteral("Добавить файлы..."));
        add->setObjectName(QStringLiteral("cmdAddFiles%1").arg(k + 1));
        // The click comes long after the loop has ended, so the lambda gets copies of the two
        // pointers rather than a reference to k, which is gone by then.
        QPlainTextEdit *from = paths[k];
        QLineEdit *into = masks[k];
        QObject::connect(add, &QPushButton::clicked, &w, [from, into] { addFilesAsMasks(from, into); });
        form->addRow(QString(), add);
#endif
        tabs->addTab(page, tabNames[k]);
    }
    layout->addWidget(tabs);
    // Each call adds its box at the bottom of the window, so the order of the calls is the order
    // on screen. The key gives both the starting state and the object name; a missing key means
    // unchecked.
    auto option = [&](const char *key, const QString &caption) {
        auto *c = new QCheckBox(caption);
        c->setObjectName(QString::fromLatin1(key));
        c->setChecked(a.value(QString::fromLatin1(key)).toBool());
        layout->addWidget(c);
        return c;
    };
    QCheckBox *child = option("chkChild", QStringLiteral("Показывать вложенные папки"));
    QCheckBox *inChild = option("chkInChild", QStringLiteral("Шаблоны и во вложенных папках"));
    QCheckBox *transp = option("chkTransp", QStringLiteral("Прозрачный"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &w, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &w, &QDialog::reject);
    layout->addWidget(buttons);
    const bool ok = w.exec() == QDialog::Accepted;
    // Turns the text of a box back into a list, one trimmed folder a line. Blank lines are
    // dropped, so stray line ends never become empty folders.
    auto lines = [](QPlainTextEdit *e) {
        QStringList out;
        for (const QString &l : e->toPlainText().split(u'\n'))
            if (!l.trimmed().isEmpty())
                out << l.trimmed();
        return out;
    };
    // If the user clears the box, the first of the folders passed in returns: "C:\A" and "C:\B"
    // become "C:\A" alone. When no folders were passed in, the list may stay empty.
    QStringList mainPaths = lines(paths[0]);
    // The main folder list never becomes empty.
    if (mainPaths.isEmpty() && !main.isEmpty())
        mainPaths << main.first();
    QString typed = name->text();
    // A work is stored as one line with fields divided by commas, and Works::UnwritableField
    // rejects a name containing one. Here a,b;"c" becomes a b ''c'', with each double quote turned
    // into two apostrophes.
    typed.replace(u',', u' ').replace(u';', u' ').replace(QStringLiteral("\""), QStringLiteral("''"));
    // Folders and masks of the main panel go out under both the numbered and the plain keys,
    // matching the two forms accepted on entry. "cmbSort" has no control in this window: it passes
    // through unchanged, or as "0" when absent. After Cancel the edited values are still here, so
    // oFlag decides.
    return {{QStringLiteral("oFlag"), ok},
            {QStringLiteral("cFlag"), !ok},
            {QStringLiteral("txtName"), typed.trimmed()},
            {QStringLiteral("LvwPath1"), mainPaths},
            {QStringLiteral("LvwPath"), mainPaths},
            {QStringLiteral("LvwPath2"), lines(paths[1])},
            {QStringLiteral("LvwTemplates1"), masks[0]->text()},
            {QStringLiteral("Template"), masks[0]->text()},
            {QStringLiteral("LvwTemplates2"), masks[1]->text()},
            {QStringLiteral("chkChild"), child->isChecked()},
            {QStringLiteral("chkInChild"), inChild->isChecked()},
            {QStringLiteral("chkTransp"), transp->isChecked()},
            {QStringLiteral("cmbSort"), a.value(QStringLiteral("cmbSort"), QStringLiteral("0"))}};
}

} // namespace

// Makes the windows above reachable through Boxes::Dialog by name. A name that already has a
// dialog is skipped, so a factory registered earlier keeps its place. The file picker joins only
// in builds with TOVREL_HAS_BROWSER, as does the button that asks for it.
void ShellPanels::registerObjectPropertiesWindow()
{
    const std::pair<const char *, Boxes::DialogFactory> windows[] = {
        {"frmFileProp", &showFileProperties},
        {"frmRelativeProp", &showRelativeProperties},
        {"frmWorkProp", &showWorkProperties},
#ifdef TOVREL_HAS_BROWSER
        {"frmSelectWorkFiles", &showWorkFilePicker},
#endif
    };
    for (const auto &[name, factory] : windows)
        if (!Boxes::registeredDialog(QString::fromLatin1(name)))
            Boxes::registerDialog(QString::fromLatin1(name), factory);
}
