/*
 * Shows and saves the two project folders in a small modal dialog. OptionsState does the reading,
 * checking and writing, while frmOptions only moves texts between it and the text boxes. The path
 * runs from run() through Load, which fills the state and the boxes, to OK, which copies the boxes
 * back and calls apply(). Result carries the outcome to the caller of run().
 */
#include "Tovrel/main/frmOptions.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/cOptions.h"

#include <QDir>
#include <QFileInfo>

// Serves as both the form's name and the registration key. It is built during static
// initialization, so registerWindow must not run from another file's static initializer.
const QString frmOptions::kName = QStringLiteral("frmOptions");

void OptionsState::load()
{
    const cPath path = cOptions().Path();
    Projects = path.ProjectsRoot();
    ArcProjects = path.ArchiveProjectsRoot();
}

// An empty return means success. Both texts are checked before a folder is made, and both folders
// must exist before a setting is written, so an error leaves the settings as they were.
QString OptionsState::apply()
{
    const QString projects = Projects.trimmed();
    const QString archive = ArcProjects.trimmed();
    if (projects.isEmpty())
        return QStringLiteral("Не указана папка проектов");
    if (archive.isEmpty())
        return QStringLiteral("Не указана папка архива законченных проектов");
    for (const QString &folder : {projects, archive}) {
        // Only the disk calls use the native form; the settings and the error text keep the path
        // as entered, trimmed.
        const QString native = WinPath::toNative(folder);
        if (!QFileInfo(native).isDir() && !QDir().mkpath(native))
            return QStringLiteral("Ошибка при создании папки ") + folder;
    }
    cPath path = cOptions().Path();
    path.setProjectsRoot(projects);
    path.setArchiveProjectsRoot(archive);
    return {};
}

frmOptions::frmOptions(QWidget *owner) : Forms::Form(kName, owner)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setCaption(QStringLiteral("Настройка"));
    setWidth(7200);
    setHeight(2700);
    auto *l1 = AddControl<Forms::Label>(QStringLiteral("lblProjects"));
    l1->Move(120, 120, 6800, 255);
    l1->setCaption(QStringLiteral("Папка проектов:"));
    m_projects = AddControl<Forms::TextBox>(QStringLiteral("txtProjects"));
    m_projects->Move(120, 400, 6000, 315);
    m_browseProjects = AddControl<Forms::CommandButton>(QStringLiteral("cmdBrowseProjects"));
    m_browseProjects->Move(6180, 400, 795, 315);
    m_browseProjects->setCaption(QStringLiteral("..."));
    auto *l2 = AddControl<Forms::Label>(QStringLiteral("lblArchive"));
    l2->Move(120, 840, 6800, 255);
    l2->setCaption(QStringLiteral("Архив законченных проектов:"));
    m_archive = AddControl<Forms::TextBox>(QStringLiteral("txtArchive"));
    m_archive->Move(120, 1120, 6000, 315);
    m_browseArchive = AddControl<Forms::CommandButton>(QStringLiteral("cmdBrowseArchive"));
    m_browseArchive->Move(6180, 1120, 795, 315);
    m_browseArchive->setCaption(QStringLiteral("..."));
    m_ok = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    m_ok->Move(3960, 1680, 1455, 435);
    m_ok->setCaption(QStringLiteral("OK"));
    m_ok->setDefaultButton(true);
    m_cancel = AddControl<Forms::CommandButton>(QStringLiteral("cmdCancel"));
    m_cancel->Move(5520, 1680, 1455, 435);
    m_cancel->setCaption(QStringLiteral("Отмена"));
    m_cancel->setCancel(true);
    connect(m_browseProjects, &Forms::CommandButton::Click, this,
            [this] { browse(m_projects, QStringLiteral("Папка проектов")); });
    connect(m_browseArchive, &Forms::CommandButton::Click, this,
            [this] { browse(m_archive, QStringLiteral("Архив законченных проектов")); });
    connect(m_ok, &Forms::CommandButton::Click, this, [this] {
        // The state takes the box texts only here, so typing or browsing followed by Cancel
        // changes no setting.
        m_state.Projects = m_projects->Text();
        m_state.ArcProjects = m_archive->Text();
        const QString error = m_state.apply();
        if (!error.isEmpty()) {
            // The dialog stays open with the entered texts, and Result is still -1.
            Boxes::MsgBox(error, Boxes::vbCritical);
            return;
        }
        Result = 1;
        // Hidden rather than unloaded: run() owns the form and reads Result after Show returns.
        Hide();
    });
    connect(m_cancel, &Forms::CommandButton::Click, this, [this] {
        Result = -1;
        Hide();
    });
    connect(this, &Forms::Form::Load, this, [this] {
        m_state.load();
        refresh();
    });
}

void frmOptions::refresh()
{
    m_projects->setText(m_state.Projects);
    m_archive->setText(m_state.ArcProjects);
}

void frmOptions::browse(Forms::TextBox *box, const QString &title)
{
    Boxes::FileDialogRequest request;
    request.kind = Boxes::FileDialogRequest::Folder;
    request.title = title;
    // Starts from the text now in the box, which may not be saved yet; a cancelled or empty answer
    // leaves it alone.
    request.initDir = box->Text();
    const Boxes::FileDialogAnswer answer = Boxes::FileDialog(request);
    if (!answer.cancelled && !answer.fileName.isEmpty())
        box->setText(answer.fileName);
}

QVariantMap frmOptions::run(const QVariantMap &arguments)
{
    Q_UNUSED(arguments);
    frmOptions form;
    // Covers a close by the window frame, where neither button handler sets Result.
    form.Result = -1;
    form.Show(Forms::vbModal);
    return {{QStringLiteral("Result"), form.Result}};
}

void frmOptions::registerWindow()
{
    // The full settings dialog of the common library takes precedence when it is registered.
    if (Boxes::registeredDialog(kName))
        return;
    Boxes::registerDialog(kName, &frmOptions::run);
}
