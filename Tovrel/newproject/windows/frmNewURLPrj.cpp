/*
 * Shows the modal window that collects a project name, an address, an icon and optional FTP
 * settings, and hands them back as a QVariantMap. The constructor fills the controls and members
 * from such a map, using the same keys that fields() writes, so one run's values can seed the
 * next. The Browse, Favorites and FTP buttons only change those controls and members; the write
 * itself happens when OK is pressed. OK passes fields() to urlWindowWrite, which also decides
 * whether the window may close. After exec() ends, answer() gives either the cancel mark alone or
 * the fields merged with what the write reported.
 */
#include "Tovrel/newproject/windows/frmNewURLPrj.h"
#include "Tovrel/newproject/UrlProject.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/ftp/FtpWorkProps.h"
#include "Tovrel/panels/IconChoice.h"
#include "Tovrel/panels/Works.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace NewProject {

namespace {

const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
constexpr int kIconSize = 32;
constexpr int kRightButton = 2;

// The fallback applies only when the key is absent. A key that is present with an empty string
// stays empty, so an emptied Template is not turned back into "*.*".
QString text(const QVariantMap &a, const char *key, const QString &fallback = {})
{
    return a.value(QString::fromLatin1(key), fallback).toString();
}

bool flag(const QVariantMap &a, const char *key, bool fallback)
{
    return a.value(QString::fromLatin1(key), fallback).toBool();
}

QIcon buttonPicture(const char *name, const QString &letter)
{
    return QIcon(QPixmap::fromImage(IconExtract::themeIconOrLetter(QString::fromLatin1(name), letter, 16)));
}

} // namespace

// The window flags give a title bar without the system close button, which leaves OK, Cancel and
// the Esc key as ways out. Child widgets get this window as parent, so Qt deletes them with it.
frmNewURLPrj::frmNewURLPrj(const QVariantMap &a, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmNewURLPrj"));
    setWindowTitle(QStringLiteral("Создание простого проекта (ссылки на ресурс в Интернете)"));
    setModal(true);

    // What the load sets; a window shown again after OK kept it open gets back what it had.
    LvwIndex = a.value(QStringLiteral("LvwIndex"), 1).toInt();
    User = text(a, "User", QStringLiteral("anonymous"));
    Password = text(a, "Password", FtpWork::anonymousPassword());
    PassiveMode = flag(a, "PassiveMode", false);
    ShowFolders = flag(a, "ShowFolders", true);
    UseTemplforSubFolders = flag(a, "UseTemplforSubFolders", true);
    Template = text(a, "Template", QStringLiteral("*.*"));
    Comments = text(a, "Comments");
    FTPurl = flag(a, "FTPurl", false);
    m_localPath = text(a, "LocalPath");
    IcFile = text(a, "iconFile");
    // An index means something only together with a file, so it is forced to 0 when no icon file
    // is given.
    IconIndex = IcFile.isEmpty() ? 0 : a.value(QStringLiteral("iconIndex")).toInt();

    m_name = new QLineEdit(text(a, "name"), this);
    m_name->setObjectName(QStringLiteral("Text1"));
    m_address = new QLineEdit(text(a, "address"), this);
    m_address->setObjectName(QStringLiteral("Text2"));

    m_picture = new Forms::PictureBox(this, QStringLiteral("Picture1"));
    m_picture->setBorderStyle(0);
    // The box is 36 pixels square, which leaves a 2-pixel margin on each side of the 32-pixel
    // icon.
    m_picture->setFixedSize(kIconSize + 4, kIconSize + 4);
    m_picture->setToolTipText(QStringLiteral("Для смены иконки нажмите правую кнопку мыши"));
    showIcon();
    connect(m_picture, &Forms::PictureBox::Click, this, &frmNewURLPrj::pickIcon);
    connect(m_picture, &Forms::PictureBox::MouseUp, this, [this](int button, int, double, double) {
        if (button == kRightButton)
            pickIcon();
    });

    struct Command {
        const char *caption, *tip, *picture;
    } const commands[] = {{"Обзор", "Обзор", "document-open"},
                          {"Избранное", "Избранное", "bookmarks"},
                          {"FTP", "Ввести параметры FTP-соединения", "folder-remote"}};
    for (int i = 0; i < 3; ++i) {
        auto *b = new Forms::CommandButton(this, QStringLiteral("Command1"), i);
        b->setIcon(buttonPicture(commands[i].picture, QString::fromUtf8(commands[i].caption).left(1)));
        b->setText(QString::fromUtf8(commands[i].caption));
        b->setToolTip(QString::fromUtf8(commands[i].tip));
        // Push buttons in a QDialog are auto-default. Without this, one of these buttons would
        // take over the Enter key from OK while it has the focus.
        b->setAutoDefault(false);
        m_commands[i] = b;
    }
    // The themed look of the three buttons.
    if (MakeGlimra::themeActive())
        for (QPushButton *b : m_commands) {
            MakeGlimra::instance().MakeXPButton(b);
        }
    connect(m_commands[0], &QPushButton::clicked, this, [this] { browse(false); });
    connect(m_commands[1], &QPushButton::clicked, this, [this] { browse(true); });
    connect(m_commands[2], &QPushButton::clicked, this, &frmNewURLPrj::askFtp);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(m_ok, &QPushButton::clicked, this, &frmNewURLPrj::OKButton_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmNewURLPrj::CancelButton_Click);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Имя проекта:"), this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 4);
    grid->addWidget(m_picture, 0, 5, 2, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Адрес:"), this), 1, 0);
    // The Frame1 argument selects a second layout: the three buttons give way to a choice between
    // automatic and manual shortcuts, and the address field spans their columns. The buttons exist
    // already and get no layout cell here, so they must be hidden or they would appear in the
    // window's corner.
    if (a.value(QStringLiteral("Frame1")).toBool()) {
        for (QPushButton *b : m_commands)
            b->hide();
        grid->addWidget(m_address, 1, 1, 1, 4);
        auto *frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("Frame1"));
        m_auto = new QRadioButton(QStringLiteral("Создавать ярлыки автоматически"), frame);
        m_auto->setObjectName(QStringLiteral("optAuto"));
        m_manual = new QRadioButton(QStringLiteral("Корректировать  параметры вручную"), frame);
        m_manual->setObjectName(QStringLiteral("optManual"));
        m_manual->setChecked(true);
        auto *options = new QVBoxLayout(frame);
        options->addWidget(m_auto);
        options->addWidget(m_manual);
        grid->addWidget(frame, 2, 0, 1, 6);
    } else {
        grid->addWidget(m_address, 1, 1);
        for (int i = 0; i < 3; ++i)
            grid->addWidget(m_commands[i], 1, 2 + i);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 3, 0, 1, 6);
    // The width is given in twips, 1440 to the inch: at 96 DPI, 8100 twips come to 540 pixels.
    setMinimumWidth(Forms::Twips::toPixelsX(8100));
}

// Both buttons share this method and differ only in the start folder, which is read from the
// user's Shell Folders key: Favorites, or Personal for the documents folder. A cancelled choice
// changes nothing.
void frmNewURLPrj::browse(bool favorites)
{
    cQuenta &q = cQuenta::instance();
    Boxes::FileDialogRequest r;
    r.initDir = Registry::readString(Registry::HKEY_CURRENT_USER, kShellFolders,
                                     favorites ? QStringLiteral("Favorites") : QStringLiteral("Personal"));
    r.filter = QStringLiteral("HTML - страницы (*.htm;*.html; *.phtml; *.shtml ; *.url ; *.php ; *asp)|"
                              "*.htm;*.html;*.phtml;*.shtml;*.url;*.php;*.asp|Все файлы (*.*)|*.*");
    const Boxes::FileDialogAnswer picked = Boxes::FileDialog(r);
    if (picked.cancelled || picked.fileName.isEmpty())
        return;
    // Without a backslash lastIndexOf gives -1, so mid(0) keeps the whole string. With
    // "C:\Docs\site.url" the title is "site.url".
    const QString title = picked.fileName.mid(picked.fileName.lastIndexOf(QLatin1Char('\\')) + 1);
    // An Internet shortcut is an INI text file. The address takes the target from its URL entry
    // instead of the path of the shortcut; other files are addressed by their own path.
    if (q.Ext_file(title).toLower() == QStringLiteral("url"))
        m_address->setText(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"),
                                                            QString(), 2048, picked.fileName));
    else
        m_address->setText(picked.fileName);
    // A name that was already typed is kept; the file only supplies one for an empty field.
    if (m_name->text().isEmpty())
        m_name->setText(q.file_name(title));
}

// Turns the answer of the FTP properties dialog into three things: the address text, the
// connection settings kept in members, and the local side packed into one work line.
void frmNewURLPrj::askFtp()
{
    Password.clear();
    User.clear();
    Template = QStringLiteral("*.*");
    ShowFolders = true;
    UseTemplforSubFolders = true;
    PassiveMode = false;
    Comments.clear();

    FtpWorkProps::Form form = FtpWorkProps::Form::design();
    form.masks = QStringList{QStringLiteral("*.*")};
    form.child = true;
    form.inChild = true;
    form.transp = false;
    const QVariantMap answer = Boxes::Dialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(form));
    if (answer.isEmpty())
        return;
    const FtpWorkProps::Form f = FtpWorkProps::fromArguments(answer);
    if (!f.okFlag)
        return;
    QString server = f.server;
    if (!server.isEmpty()) {
        QString folder = f.folder;
        if (!folder.isEmpty() && !folder.startsWith(QLatin1Char('/')))
            folder.prepend(QLatin1Char('/'));
        if (server.endsWith(QLatin1Char('/')))
            server.chop(1);
        QString address = QStringLiteral("ftp://") + server;
        // An empty or non-numeric port converts to 0 and is left out of the address.
        if (f.port.trimmed().toInt() > 0)
            address += QLatin1Char(':') + f.port.trimmed();
        m_address->setText(address + folder);

        FTPurl = true;
        Password = f.password;
        User = f.login;
        Template = f.templ;
        ShowFolders = f.showFolders;
        UseTemplforSubFolders = f.useTemplSubFolders;
        PassiveMode = f.passive;
        Comments = FtpWorkProps::oneLine(f.comments);

        // The local half of the form travels as a single string, because the answer carries it
        // under the one key LocalPath.
        WorkEntry local;
        local.Name = f.localName;
        local.Paths = f.paths;
        local.Template = f.masks.join(QLatin1Char(','));
        local.ShowSubFolders = f.child;
        local.TemplateInSubFolders = f.inChild;
        local.Transparent = f.transp;
        m_localPath = Works::BuildWorkLine(local);
    }
    if (m_name->text().isEmpty())
        m_name->setText(server);
}

void frmNewURLPrj::pickIcon()
{
    // A cancelled choice leaves both as they were.
    if (!IconChoice::pick(IcFile, IconIndex))
        return;
    showIcon();
    m_picture->show();
}

// Tries three sources in order: an icon taken from the file by its number, the file loaded as an
// ordinary image, and a themed or lettered icon. A failed load yields a null image, which leads to
// the next step. Scaling keeps the proportions, so a 64 by 32 picture becomes 32 by 16.
void frmNewURLPrj::showIcon()
{
    QImage icon;
    if (!IcFile.isEmpty()) {
        icon = IconExtract::byNumber(IcFile, IconIndex, kIconSize);
        if (icon.isNull())
            icon = QImage(WinPath::toNative(IcFile)).scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (icon.isNull())
        icon = IconExtract::themeIconOrLetter(QStringLiteral("text-html"), QStringLiteral("@"), kIconSize);
    m_picture->setPicture(Forms::Picture(QPixmap::fromImage(icon)));
}

void frmNewURLPrj::OKButton_Click()
{
    // The link is written from here, so that the window stays open when the write asks so.
    UrlOutcome o;
    bool closes = true;
    // A false return skips the outcome and closes the window with the entered fields alone. On
    // true, closes decides: when it is false the window stays open with everything typed, and a
    // Rename result puts the cursor in the name field.
    if (urlWindowWrite(fields(), o, closes)) {
        if (!closes) {
            if (o.result == UrlWrite::Rename)
                m_name->setFocus();
            return;
        }
        m_written = outcomeFields(o);
    }
    // Set only on the way to accept(), since answer() treats a window without this mark as
    // cancelled.
    m_done = true;
    CancelDlg = false;
    accept();
}

void frmNewURLPrj::CancelButton_Click()
{
    IcFile.clear();
    IconIndex = 0;
    CancelDlg = true;
    reject();
}

// Depends on m_done and not on the Cancel handler, so leaving with Esc, which bypasses that
// handler, also reports a cancel.
QVariantMap frmNewURLPrj::answer() const
{
    if (!m_done)
        return {{QStringLiteral("CancelDlg"), true}};
    QVariantMap out = fields();
    // Inserted second on purpose: for a key in both maps the value from the write replaces the one
    // from the controls.
    out.insert(m_written);
    return out;
}

QVariantMap frmNewURLPrj::fields() const
{
    QVariantMap out{{QStringLiteral("CancelDlg"), false},
                    {QStringLiteral("name"), m_name->text()},
                    {QStringLiteral("address"), m_address->text()},
                    {QStringLiteral("iconFile"), IcFile},
                    {QStringLiteral("iconIndex"), IconIndex},
                    {QStringLiteral("FTPurl"), FTPurl},
                    {QStringLiteral("User"), User},
                    {QStringLiteral("Password"), Password},
                    {QStringLiteral("PassiveMode"), PassiveMode},
                    {QStringLiteral("ShowFolders"), ShowFolders},
                    {QStringLiteral("UseTemplforSubFolders"), UseTemplforSubFolders},
                    {QStringLiteral("Template"), Template},
                    {QStringLiteral("Comments"), Comments},
                    {QStringLiteral("LocalPath"), m_localPath}};
    // The radio buttons are created only in the Frame1 layout. They exclude each other, so the
    // state of one tells the whole choice.
    if (m_auto)
        out.insert(QStringLiteral("optAuto"), m_auto->isChecked());
    return out;
}

void frmNewURLPrj::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmNewURLPrj"), [](const QVariantMap &a) {
        // The window lives on the stack and exec() blocks until it closes, so the answer is read
        // while its controls still exist.
        frmNewURLPrj window(a, QApplication::activeWindow());
        window.exec();
        return window.answer();
    });
}

} // namespace NewProject
