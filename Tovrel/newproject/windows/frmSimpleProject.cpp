/*
 * Builds the simple-project window from an argument map, checks the typed names on OK and hands
 * the result back as another map. The constructor fills three tabs (document, program, folder) and
 * wires the signals; programChosen refreshes the program tab, ok sets m_ok once its checks pass,
 * and answer reads the boxes according to that flag. registerWindow gives the box layer the whole
 * sequence: construct, exec, answer. The application lists of the arguments run parallel, so one
 * combo index serves for the name, icon, description and start parameters.
 */
#include "Tovrel/newproject/windows/frmSimpleProject.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/HelpPages.h"
#include "Quenta/IconExtract.h"
#include "Platform/Forms/Control.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/newproject/SimpleProject.h"

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <QTreeView>

namespace NewProject {

namespace {

void tooltipColours(QWidget *w)
{
    // The change is made to a copy of the widget's palette, so the roles other than Base and Text
    // stay as they were.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    p.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    w->setPalette(p);
}

} // namespace

// CustomizeWindowHint drops the default title bar buttons, leaving the title and the close button
// asked for here. Keys missing from the map give empty texts and lists, so the window can also
// open with nothing filled in.
Form3::Form3(const QVariantMap &a, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Создание простого проекта"));
    setModal(true);
    // The main window shows the hourglass while the window loads.
    const Forms::Hourglass hourglass(owner);
    // Kept until OK, where the project name is compared with these.
    m_recordedNames = a.value(QStringLiteral("recordedNames")).toStringList();
    m_project = new QLineEdit(a.value(QStringLiteral("projectName")).toString(), this);
    m_project->setObjectName(QStringLiteral("txtPrjName"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // Each tab as wide as its blank-padded caption.
    m_tabs->setProperty("Style", 1);

    auto *doc = new QWidget(m_tabs);
    m_document = new QLineEdit(a.value(QStringLiteral("document")).toString(), doc);
    m_document->setObjectName(QStringLiteral("Text1"));
    m_extension = new QLineEdit(a.value(QStringLiteral("extension")).toString(), doc);
    m_extension->setObjectName(QStringLiteral("Text4"));
    m_comments = new QPlainTextEdit(a.value(QStringLiteral("comments")).toString(), doc);
    m_comments->setObjectName(QStringLiteral("txtComments"));
    m_comments->setToolTip(QStringLiteral("Введённый в это поле текст будет отображаться во всплывающей подсказке"));
    tooltipColours(m_comments);
    auto *dg = new QGridLayout(doc);
    dg->addWidget(new QLabel(QStringLiteral("Имя документа:"), doc), 0, 0);
    dg->addWidget(new QLabel(QStringLiteral("Расширение"), doc), 0, 2);
    dg->addWidget(m_document, 1, 0);
    dg->addWidget(new QLabel(QStringLiteral("."), doc), 1, 1);
    dg->addWidget(m_extension, 1, 2);
    dg->addWidget(new QLabel(QStringLiteral("Комментарии:"), doc), 2, 0, 1, 3);
    dg->addWidget(m_comments, 3, 0, 1, 3);
    m_tabs->addTab(doc, QStringLiteral(" Документ    "));

    auto *app = new QWidget(m_tabs);
    m_apps = new QComboBox(app);
    m_apps->setObjectName(QStringLiteral("ImageCombo1"));
    m_apps->setPlaceholderText(QStringLiteral("Выберите Приложение"));
    const QStringList apps = a.value(QStringLiteral("applications")).toStringList();
    const QStringList icons = a.value(QStringLiteral("icons")).toStringList();
    // The names decide how many entries there are; icons.value(i) gives an empty string where the
    // icon list is shorter.
    for (int i = 0; i < apps.size(); ++i)
        m_apps->addItem(QPixmap::fromImage(IconExtract::fileTypeIcon(icons.value(i), 32, false)), apps[i]);
    m_apps->setIconSize(QSize(32, 32));
    // These two lists must be filled before programChosen is first called below, since it looks up
    // its texts in them.
    m_descriptions = a.value(QStringLiteral("descriptions")).toStringList();
    m_startParameters = a.value(QStringLiteral("startParameters")).toStringList();
    m_appComments = new QPlainTextEdit(app);
    m_appComments->setObjectName(QStringLiteral("txtAppComments"));
    m_appComments->setReadOnly(true);
    // Stays hidden until programChosen finds a description that is more than blanks.
    m_appComments->hide();
    tooltipColours(m_appComments);
    m_parameters = new QLineEdit(app);
    m_parameters->setObjectName(QStringLiteral("Text2"));
    auto *ag = new QGridLayout(app);
    ag->addWidget(new QLabel(QStringLiteral("Приложение:"), app), 0, 0);
    ag->addWidget(m_apps, 1, 0);
    ag->addWidget(m_appComments, 2, 0);
    ag->addWidget(new QLabel(QStringLiteral("Параметры запуска:"), app), 3, 0);
    ag->addWidget(m_parameters, 4, 0);
    m_tabs->addTab(app, QStringLiteral(" Приложение"));
    // Without an "application" argument the index is -1: no entry is current and the placeholder
    // text shows.
    m_apps->setCurrentIndex(a.value(QStringLiteral("application"), -1).toInt());
    // The combo's activated signal comes from a user's choice, not from setCurrentIndex, so a
    // preset program needs this direct call.
    if (m_apps->currentIndex() >= 0)
        programChosen(m_apps->currentIndex());
    // Has to follow programChosen, which overwrites this box. A "parameters" argument wins over
    // the program's own start parameters, even when it is empty; without the key the box keeps
    // what programChosen put there.
    m_parameters->setText(a.value(QStringLiteral("parameters"), m_parameters->text()).toString());
    // activated also fires when the user picks the entry that is already current, which puts the
    // program's start parameters back over any edits.
    connect(m_apps, &QComboBox::activated, this, &Form3::programChosen);

    auto *place = new QWidget(m_tabs);
    m_model = new QFileSystemModel(place);
    m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QStringLiteral("/"));
    m_tree = new QTreeView(place);
    m_tree->setObjectName(QStringLiteral("Dir1"));
    m_tree->setModel(m_model);
    // The further columns of the file system model (size, type, date) are hidden, leaving the
    // folder names.
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->header()->hide();
    m_folder = new QLineEdit(a.value(QStringLiteral("documentFolder")).toString(), place);
    m_folder->setObjectName(QStringLiteral("Text3"));
    // The model works with native paths and the box holds a Windows path, hence the conversion
    // here and the reverse one in the handler below. A folder the model cannot find gives an
    // invalid index; the tree then has no preset selection and the text stays as given.
    const QModelIndex start = m_model->index(WinPath::toNative(m_folder->text()));
    if (start.isValid()) {
        // Done before the handler below is connected, so this first selection does not rewrite the
        // folder text passed in.
        m_tree->setCurrentIndex(start);
        m_tree->scrollTo(start);
    }
    // The folder text follows the tree's current folder, chosen by mouse or by keys.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        // An invalid index means that no folder is current; the text is then left alone. The link
        // runs one way: typing in the box does not move the tree.
        if (i.isValid())
            m_folder->setText(WinPath::fromNative(m_model->filePath(i)));
    });
    auto *pg = new QGridLayout(place);
    pg->addWidget(m_tree, 0, 0);
    pg->addWidget(m_folder, 1, 0);
    // Added third, so its index is 2, which the focus handler below relies on. In the same way
    // ok() counts on the document tab being 0.
    m_tabs->addTab(place, QStringLiteral(" Расположение"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("Command3"));
    auto *help = new Forms::CommandButton(this, QStringLiteral("cmdHelp"));
    help->setText(QStringLiteral("Справка"));
    help->setIcon(QIcon(QPixmap::fromImage(IconExtract::themeIconOrLetter(QStringLiteral("help-contents help-browser"),
                                                                           QStringLiteral("?"), 16))));
    connect(ok, &QPushButton::clicked, this, &Form3::ok);
    // reject leaves m_ok false, so answer reports 0. Esc and the title bar's close button end in
    // the same place.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [] { HelpPages::Show(cQuenta::instance().AppPath(), QStringLiteral("Tovrel"), QStringLiteral("Sproject.htm#Lnk_new_doc")); });

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Имя проекта:"), this), 0, 0);
    grid->addWidget(m_project, 0, 1);
    grid->addWidget(m_tabs, 1, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // The themed look of the help button and the tabs.
    if (MakeGlimra::themeActive()) {
        MakeGlimra::instance().MakeXPButton(help);
        MakeGlimra::instance().MakeXPSStab(m_tabs);
    }
    // A twip is 1/1440 inch, so 6500 of them are about 4.5 inches.
    setMinimumWidth(Forms::Twips::toPixelsX(6500));
    // The folder text takes the focus with its text selected. A box on a tab not shown cannot
    // hold the focus: the window's first box has it until the folder's tab is chosen.
    m_project->setFocus();
    m_folder->selectAll();
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The flag limits this to the first visit of the folder tab; on later visits the user's
        // own cursor position and selection are kept.
        if (index == 2 && !m_folderFocused) {
            m_folderFocused = true;
            m_folder->setFocus();
            m_folder->selectAll();
        }
    });
}

// Fills the start parameters and the description for a combo index. A list too short for the index
// yields an empty string, which clears the parameters or hides the description.
void Form3::programChosen(int index)
{
    if (index < 0)
        return;
    m_parameters->setText(m_startParameters.value(index));
    // The trimmed text only decides whether the box is shown; the box itself gets the description
    // with its blanks.
    const QString d = m_descriptions.value(index).trimmed();
    m_appComments->setPlainText(m_descriptions.value(index));
    m_appComments->setVisible(!d.isEmpty());
}

// Each failed check returns with the window open and m_ok still false. The question about a
// repeated name has "No" as its default button, so a plain Enter keeps the window open too.
void Form3::ok()
{
    QString text = m_document->text();
    // The replaced text goes back into the box before the check, so the test for an empty name and
    // answer both see the name as it will be used.
    m_document->setText(cQuenta::instance().ReplNotAllowedSymb(text));
    if (m_document->text().isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Не введено Имя документа!"), Boxes::vbExclamation);
        // The document tab has to come forward before its box can take the focus. The project name
        // lies outside the tabs and needs no such step.
        m_tabs->setCurrentIndex(0);
        m_document->setFocus();
        return;
    }
    if (m_project->text().isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Не введено Имя проекта!"), Boxes::vbExclamation);
        m_project->setFocus();
        return;
    }
    // A name a record of the folder already shows: asked with the window open, which stays on a no.
    if (SimpleProject::recordShowsName(m_project->text(), m_recordedNames) &&
        Boxes::MsgBox(QStringLiteral("Проект с именем\r\n") + m_project->text() + QStringLiteral(".lnk\r\nуже существует. Дублировать имя?"),
                      Boxes::vbYesNo | Boxes::vbExclamation | Boxes::vbDefaultButton2,
                      QStringLiteral("Переименование проекта или файла")) != Boxes::vbYes)
        return;
    // Must be set before the window closes, because answer goes by this flag and not by the
    // dialog's result code.
    m_ok = true;
    accept();
}

// Reads the widgets directly, so it has to be called while the window object still exists; a
// closed window is fine.
QVariantMap Form3::answer() const
{
    if (!m_ok)
        return {{QStringLiteral("result"), 0}};
    // "application" is an index into the "applications" list passed in, or -1 when no program was
    // chosen.
    return {{QStringLiteral("result"), 1},
            {QStringLiteral("projectName"), m_project->text()},
            {QStringLiteral("document"), m_document->text()},
            {QStringLiteral("extension"), m_extension->text()},
            {QStringLiteral("comments"), m_comments->toPlainText()},
            {QStringLiteral("parameters"), m_parameters->text()},
            {QStringLiteral("documentFolder"), m_folder->text()},
            {QStringLiteral("application"), m_apps->currentIndex()}};
}

void Form3::registerWindow()
{
    // The window lives on the stack of this function, so its answer is taken after exec returns
    // and before the window is destroyed. The owner is looked up at each call, as the active
    // window may differ from one to the next.
    Boxes::registerDialog(QStringLiteral("Form3"), [](const QVariantMap &a) {
        Form3 window(a, QApplication::activeWindow());
        window.exec();
        return window.answer();
    });
}

} // namespace NewProject
