/*
 * Registers the dialogs of new projects with the box layer and builds two of them, the chooser of
 * project kinds and the new-document window. A handler here takes a map of arguments, runs its
 * window modally on the stack and returns answer() as another map, so the caller gets values and
 * no window pointer. In the chooser one number, the kind, serves as button-group id, as index into
 * the picture tables and as the source of column and row. In both windows m_ok tells OK from the
 * other ways of closing.
 */
#include "Tovrel/newproject/windows/NewProjectWindows.h"
#include "Tovrel/newproject/windows/frmSimpleProject.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/windows/HelpWindows.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/newproject/NewProjectChooser.h"
#include "Tovrel/newproject/windows/FileNameWindow.h"
#include "Tovrel/newproject/windows/frmAboutPrj.h"
#include "Tovrel/newproject/windows/frmCache.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace NewProject {

namespace {

// Indexed by kind, as kPanelKinds below is; slot 0 only fills the place before the first kind.
// Both tables must keep the order of the kinds, and a kind added at the end needs an entry in
// each, or picture() reads past them.
const char *const kPictures[] = {
    nullptr,          "document-open",  "document-new",  "x-office-document", "application-x-executable",
    "text-html",      "package-x-generic", "mail-message-new", "mail-folder-inbox", "contact-new",
    "system-users",   "folder",         "folder-documents", "folder-remote",  "emblem-symbolic-link",
};
// The kinds that are objects of the panels show the panels' own picture of that kind.
const char *const kPanelKinds[] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, "url",  "Package",       "Inbox",
    "Pack",  "User",  "Org",   "Prj",   "Work",  "FTP_CloseFold", "Relative",
};

// Tries the panels' own picture first and drops to the theme icon when the kind has no panel key
// or the panel picture is null. Kind 5 asks for "url" and then for text-html; kind 1 has no key
// and goes straight to document-open.
QPixmap picture(int kind)
{
    if (const char *key = kPanelKinds[kind])
        if (const QPixmap shell = panelPicture(QString::fromLatin1(key)); !shell.isNull())
            return shell;
    const QImage img = IconExtract::themeIconOrLetter(QString::fromLatin1(kPictures[kind]),
                                                      kindCaption(Kind(kind)).left(1), 32);
    return QPixmap::fromImage(img);
}

// A picture beside an option: a click chooses the option and gives it the focus.
class OptionPicture : public QLabel {
public:
    OptionPicture(QRadioButton *option, QWidget *parent) : QLabel(parent), m_option(option) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // setChecked() works on a disabled button too, so this test keeps a kind that needs a
        // project from being chosen through its picture.
        if (m_option->isEnabled()) {
            m_option->setChecked(true);
            m_option->setFocus();
        }
        QLabel::mousePressEvent(event);
    }

private:
    // Not owned: option and picture both descend from the same dialog and go with it.
    QRadioButton *m_option;
};

} // namespace

frmTypPrj::frmTypPrj(bool projectSet, QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("frmTypPrj"));
    setWindowTitle(QStringLiteral("Выбор типа проекта"));
    setModal(true);
    // The options in two columns in "Новый проект"; the pictures of the left column in the frame
    // to its left, those of the right column in the frame to its right.
    auto *frame = new QGroupBox(QStringLiteral("Новый проект"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The picture frames are etched boxes without a title, as narrow as their pictures.
    const auto pictureFrame = [this](const char *name) {
        auto *box = new QFrame(this);
        box->setObjectName(QLatin1String(name));
        box->setFrameStyle(QFrame::Box | QFrame::Sunken);
        return box;
    };
    QFrame *left = pictureFrame("Frame2");
    QFrame *right = pictureFrame("Frame4");
    // Tight margins: the two columns of captions and the two picture frames share the window's
    // fixed width.
    auto *grid = new QGridLayout(frame);
    // Read before the margins are changed: the style's top and bottom values are kept for the grid
    // and given to both picture columns, so that the pictures line up with the options.
    const QMargins inFrame = grid->contentsMargins();
    grid->setContentsMargins(0, inFrame.top(), 0, inFrame.bottom());
    grid->setHorizontalSpacing(1);
    auto *leftPictures = new QVBoxLayout(left);
    auto *rightPictures = new QVBoxLayout(right);
    for (QVBoxLayout *pictures : {leftPictures, rightPictures})
        pictures->setContentsMargins(0, inFrame.top(), 0, inFrame.bottom());
    for (int kind = LinkExDoc; kind <= Relative; ++kind) {
        auto *option = new QRadioButton(kindCaption(Kind(kind)), frame);
        option->setObjectName(QStringLiteral("kind%1").arg(kind));
        if (kind == LinkNewDoc || kind == NewDoc)
            option->setToolTip(QStringLiteral("Внимание! Не все Приложения разрешают открытие несуществующего документа!"));
        const bool leftColumn = kind <= Mail;
        auto *pic = new OptionPicture(option, leftColumn ? left : right);
        pic->setObjectName(QStringLiteral("picture%1").arg(kind));
        pic->setPixmap(picture(kind));
        pic->setAlignment(Qt::AlignCenter);
        const bool enabled = kindEnabled(Kind(kind), projectSet);
        option->setEnabled(enabled);
        pic->setEnabled(enabled);
        // This id is what option(), chosen() and answer() work with later.
        m_group->addButton(option, kind);
        // Each column counts its rows from 0: kind 1 comes to row 0 on the left, Pack to row 0 on
        // the right. Grid column 1 stays free for the dividing line.
        const int row = leftColumn ? kind - 1 : kind - Pack;
        grid->addWidget(option, row, leftColumn ? 0 : 2);
        (leftColumn ? leftPictures : rightPictures)->addWidget(pic);
    }
    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // Starts at row 0 of column 1 and spans seven rows; a longer column of options would need a
    // larger span.
    grid->addWidget(line, 0, 1, 7, 1);
    // Has to follow the loop, since option() looks the button up in the group and gives null for a
    // kind that was not added.
    option(initialKind(projectSet))->setChecked(true);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    connect(ok, &QPushButton::clicked, this, [this] {
        m_ok = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *help = new Forms::CommandButton(this, QStringLiteral("cmdHelp"));
    help->setToolTip(QStringLiteral("Помощь"));
    help->setIcon(QIcon::fromTheme(QStringLiteral("help-browser"), style()->standardIcon(QStyle::SP_DialogHelpButton)));
    // An auto-default button becomes the default while it has the focus; Enter would then open the
    // help instead of pressing OK.
    help->setAutoDefault(false);
    const auto showHelp = [] {
        HelpPages::Show(cQuenta::instance().AppPath(), QStringLiteral("Tovrel"), QStringLiteral("Sproject.htm"));
    };
    connect(help, &QPushButton::clicked, this, showHelp);
    HelpPages::bindF1(this, showHelp);
    // The themed look of the help button.
    if (MakeGlimra::themeActive()) {
        MakeGlimra::instance().MakeXPButton(help);
    }
    auto *frames = new QHBoxLayout;
    frames->setSpacing(1);
    frames->addWidget(left);
    frames->addWidget(frame, 1);
    frames->addWidget(right);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 6, 2, 6);
    layout->addLayout(frames);
    layout->addLayout(buttons);
    // Its designed size, grown only where the system's font would clip an option's caption.
    const QSize designed(Forms::Twips::toPixelsX(6825), Forms::Twips::toPixelsY(4995));
    // expandedTo() takes the larger value for width and height separately. At 15 twips to the
    // pixel the designed size is 455 by 333; a layout that needs 470 by 300 then gives 470 by 333.
    setFixedSize(designed.expandedTo(layout->totalMinimumSize()));
}

// Null for a number without a button; the cast passes that null on.
QRadioButton *frmTypPrj::option(int kind) const
{
    return qobject_cast<QRadioButton *>(m_group->button(kind));
}

// With nothing checked the group reports -1, turned here into the 0 that answer() also uses for no
// kind.
int frmTypPrj::chosen() const
{
    return m_group->checkedId() < 0 ? 0 : m_group->checkedId();
}

QVariantMap frmTypPrj::answer() const
{
    return {{QStringLiteral("kind"), m_ok ? chosen() : 0}};
}

frmNewDoc::frmNewDoc(const QVariantMap &a, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmNewDoc"));
    setWindowTitle(QStringLiteral("Создание нового документа"));
    setModal(true);
    m_name = new QLineEdit(this);
    m_extension = new QLineEdit(this);
    m_apps = new QComboBox(this);
    const QStringList apps = a.value(QStringLiteral("applications")).toStringList();
    const QStringList icons = a.value(QStringLiteral("icons")).toStringList();
    // The applications with their 32-pixel icons.
    m_apps->setIconSize(QSize(32, 32));
    for (int i = 0; i < apps.size(); ++i) {
        // value() gives an empty string when there are fewer icons than applications, so each
        // application still gets its row and the row number stays equal to its place in the list
        // passed in.
        const QImage img = IconExtract::fileTypeIcon(icons.value(i), 32, false);
        // The first item added to an empty combo box becomes the current one, so the reset to -1
        // must come after this loop.
        m_apps->addItem(QPixmap::fromImage(img), apps[i]);
    }
    // None chosen until the user picks one: the document is then opened by its type.
    m_apps->setCurrentIndex(-1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    connect(ok, &QPushButton::clicked, this, [this] {
        // An empty name keeps the window open, since the return comes before m_ok and accept().
        // The extension and the application may stay empty.
        if (m_name->text().isEmpty()) {
            Boxes::MsgBox(QStringLiteral("Не введено Имя документа "));
            m_name->setFocus();
            return;
        }
        m_ok = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Имя документа:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Расширение:"), this), 0, 2);
    grid->addWidget(m_name, 1, 0);
    auto *dot = new QLabel(QStringLiteral("."), this);
    QFont big = dot->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    dot->setFont(big);
    grid->addWidget(dot, 1, 1);
    grid->addWidget(m_extension, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Приложение для создания документа:"), this), 2, 0, 1, 3);
    grid->addWidget(m_apps, 3, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    setMinimumWidth(Forms::Twips::toPixelsX(6000));
}

// Without OK the map holds OKFlag alone. With it, "application" is the row in the list passed in,
// or -1 when none was picked.
QVariantMap frmNewDoc::answer() const
{
    if (!m_ok)
        return {{QStringLiteral("OKFlag"), false}};
    return {{QStringLiteral("OKFlag"), true}, {QStringLiteral("name"), m_name->text()},
            {QStringLiteral("extension"), m_extension->text()},
            {QStringLiteral("application"), m_apps->currentIndex()}};
}

// Builds no window itself: the handlers registered here make a new one at each call, so no entry
// carries over from one opening to the next.
void registerWindows()
{
    frmAboutPrj::registerWindow();
    frmCache::registerWindow();
    Form3::registerWindow();
    Boxes::registerDialog(QStringLiteral("frmTypPrj"), [](const QVariantMap &a) {
        // A missing "projectSet" reads as false, which leaves the kinds that need a project
        // disabled.
        frmTypPrj window(a.value(QStringLiteral("projectSet")).toBool(), QApplication::activeWindow());
        window.exec();
        return window.answer();
    });
    frmNewURLPrj::registerWindow();
    // Mode 0 starts a new document; mode 1 asks a file name and extension.
    Boxes::registerDialog(QStringLiteral("frmNewDoc"), [](const QVariantMap &a) {
        // A missing "Mode" reads as 0 and so leads to the new-document window.
        if (a.value(QStringLiteral("Mode")).toInt() == 1) {
            frmNewDocFileName window(a, QApplication::activeWindow());
            window.exec();
            return window.answer();
        }
        // The main window shows the hourglass from the window's load until it unloads.
        QWidget *owner = QApplication::activeWindow();
        // The active window is taken once, before the dialog opens, so the cursor is reset on the
        // same window that got it. It is null when no window of the program is active.
        if (owner)
            owner->setCursor(Qt::WaitCursor);
        frmNewDoc window(a, owner);
        window.exec();
        if (owner)
            owner->unsetCursor();
        // Closing only hides the dialog; its boxes can still be read here because the window lives
        // until the handler returns.
        return window.answer();
    });
}

} // namespace NewProject
