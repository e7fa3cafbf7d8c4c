/*
 * Builds the about window in its constructor, wires its buttons and links, and supplies the texts
 * it shows. registerWindow stores a handler with the box layer; that handler creates the form,
 * fills appPath and shows it modally, and the Load handler then completes the version line with
 * the program file's date. A link click goes through followLink to the function kept in
 * openAddress(), which all instances share and which has to be assigned before a link can open
 * anything. ProgramTitle and ProgramVersionLine are free functions that the splash window calls
 * too.
 */
#include "Tovrel/main/frmAbout.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/VersionInfo.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/commands/ServiceLaunchers.h"
#include "Tovrel/services/ShellHelpers.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>

#include <QDateTime>
#include <QFileInfo>

#include <QCoreApplication>

QString ProgramTitle()
{
    return QStringLiteral("Товрель");
}

QString ProgramVersionLine()
{
    return QStringLiteral("Версия ") + QStringLiteral(TOVREL_VERSION_TEXT);
}

frmAbout::frmAbout(QWidget *owner) : Forms::Form(QStringLiteral("frmAbout"), owner)
{
    setFixedDialog(true);
    setCaption(QStringLiteral("О Программе"));
    setWidth(6525);
    setHeight(6465);
    // The program's picture in the upper left corner.
    auto *picture = AddControl<Forms::Image>(QStringLiteral("picIcon"));
    picture->Move(240, 240, 540, 540);
    picture->setStretch(true);
    picture->setPicture(Forms::Picture(QIcon(QStringLiteral(":/icons/tovrel.png")).pixmap(64, 64)));
    // A separator: a grey line with a white one below it.
    auto separator = [this](const char *name, double top) {
        auto *line = new QFrame(client());
        line->setObjectName(QLatin1String(name));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        // A QFrame is a plain Qt widget, so its twips are converted to pixels by hand; the height
        // of 2 is already in pixels.
        line->setGeometry(Forms::Twips::toPixelsX(84), Forms::Twips::toPixelsY(top), Forms::Twips::toPixelsX(6300), 2);
        line->show();
    };
    separator("Line1", 3000);
    separator("Line2", 5550);
    m_title = AddControl<Forms::Label>(QStringLiteral("lblTitle"));
    m_title->Move(1050, 240, 5000, 480);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setCaption(ProgramTitle());
    m_version = AddControl<Forms::Label>(QStringLiteral("lblVersion"));
    m_version->Move(1050, 780, 5000, 225);
    // Without a date at first; the Load handler sets the label again with the date added.
    m_version->setCaption(ProgramVersionLine());
    m_description = AddControl<Forms::Label>(QStringLiteral("lblDescription"));
    m_description->Move(1050, 1125, 5000, 1800);
    m_description->setWordWrap(true);
    m_description->setCaption(QStringLiteral(
        "Товрель для Linux. Изменяет идеологию работы с компьютером. Акцент смещается от Приложений к Проектам "
        "и Документам"));
    auto *update = AddControl<Forms::Label>(QStringLiteral("lblUpdate"));
    update->Move(1050, 3100, 3000, 255);
    update->setCaption(QStringLiteral("Обновления:"));
    // The two link labels: the maker's page and its downloads; a click opens the address.
    auto link = [this](const char *name, double top, const QString &address, QWidget *parent) {
        auto *label = AddControl<Forms::Label>(QLatin1String(name), parent);
        label->Move(1050, top, 4500, 255);
        label->setCaption(address);
        label->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        label->setCursor(Qt::PointingHandCursor);
        // The caption is read at the click, so the address opened is the one the label shows at
        // that moment.
        connect(label, &Forms::Label::Click, this, [this, label] { followLink(label->Caption()); });
    };
    link("Label2", 3400, ServiceLaunchers::HomePage(), nullptr);
    // The frame along the bottom with the second link.
    auto *frame = AddControl<Forms::Frame>(QStringLiteral("Frame1"));
    frame->Move(0, 5600, 6525, 500);
    // Along the whole bottom of the client area, which the window's border makes narrower.
    connect(this, &Forms::Form::Resize, frame, [this, frame] { frame->setWidth(ScaleWidth()); });
    auto *recl = AddControl<Forms::Label>(QStringLiteral("lblRecl"), frame);
    // Relative to the frame: 150 here lies at 5600 + 150 = 5750 in the form.
    recl->Move(1050, 150, 4500, 255);
    // The folder is appended without a separator, so HomePage() has to end in a slash.
    recl->setCaption(ServiceLaunchers::HomePage() + QStringLiteral("download/"));
    recl->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    recl->setCursor(Qt::PointingHandCursor);
    connect(recl, &Forms::Label::Click, this, [this, recl] { followLink(recl->Caption()); });
    m_ok = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    m_ok->Move(4300, 4200, 1960, 345);
    m_ok->setCaption(QStringLiteral("OK"));
    // Enter and Escape both press OK, so either key closes the window.
    m_ok->setDefaultButton(true);
    m_ok->setCancel(true);
    connect(m_ok, &Forms::CommandButton::Click, this, [this] { Forms::Unload(this); });
    m_sysInfo = AddControl<Forms::CommandButton>(QStringLiteral("cmdSysInfo"));
    m_sysInfo->Move(4300, 4650, 1960, 345);
    m_sysInfo->setCaption(QStringLiteral("&System Info..."));
    connect(m_sysInfo, &Forms::CommandButton::Click, this, [] { StartSysInfo(); });
    m_comp = AddControl<Forms::CommandButton>(QStringLiteral("cmdComp"));
    m_comp->Move(4300, 5100, 1960, 345);
    m_comp->setCaption(QStringLiteral("&Компоненты..."));
    // appPath is read at the click, not here, because it is assigned only after the constructor
    // has run.
    connect(m_comp, &Forms::CommandButton::Click, this, [this] {
        Boxes::MsgBox(ComponentVersions(appPath), Boxes::vbOKOnly, QStringLiteral("Версии компонентов"));
    });
    connect(this, &Forms::Form::Load, this, [this] {
        setCaption(ProgramTitle());
        const QFileInfo program(QCoreApplication::applicationFilePath());
        // Going through whole seconds drops the milliseconds of the file time: 12:30:45.678
        // becomes 12:30:45.
        m_version->setCaption(ProgramVersionLine() + QStringLiteral(" от ") +
                              Vb::FormatDate(QDateTime::fromSecsSinceEpoch(program.lastModified().toSecsSinceEpoch()),
                                             QStringLiteral("General Date")));
    });
}

QString ComponentVersions(const QString &appPath)
{
    struct Component { const char *name; const char *progId; };
    // A row with a progId is located through that id; a row with nullptr is looked up by its name
    // in the program folder.
    static const Component table[] = {
        {"tovrel.exe", nullptr}, {"email.exe", nullptr}, {"perivo.dll", "TovrelMail.Perivo"},
        {"lomdex.dll", "Lomdex.cAddressbook"}, {"quenta.dll", "Quenta.cQuenta"}, {"welk.dll", "Welk.NewNameTable"},
        {"druve.dll", "Druve.ArcFileTable"}, {"tamsil.ocx", "Tamsil.Progressbar"}, {"vcard.dll", "Kervo.vcard"},
        {"glimra.dll", "GlimraDraw.MakeGlimra"}, {"mirvane.dll", "Mirvane.Mirvane"}, {"recycle.exe", nullptr},
        {"sorvik.exe", nullptr}};
    cQuenta &q = cQuenta::instance();
    QString text;
    for (const Component &c : table) {
        const QString name = QString::fromLatin1(c.name);
        QString file;
        if (c.progId) {
            file = ShellHelpers::GetProgIdServerPath(QString::fromLatin1(c.progId));
        } else {
            file = q.PathAndSlash(appPath) + name;
            // The programs here carry no ".exe".
            const QString bare = q.PathAndSlash(appPath) + name.left(name.size() - 4);
            // The bare name cuts four characters, "recycle.exe" to "recycle", so a row without a
            // progId needs a three-letter extension. The full name wins when both files exist and
            // is also kept when neither does. Only the existence tests use native paths.
            if (!QFileInfo::exists(WinPath::toNative(file)) && QFileInfo::exists(WinPath::toNative(bare)))
                file = bare;
        }
        // Reset for each row, so one component's numbers never carry over to the next; a row with
        // no path skips the lookup and reads v.0.0.0.0.
        qint32 v[4] = {0, 0, 0, 0};
        if (!file.isEmpty())
            VersionInfo::GetFileVersion(file, v[0], v[1], v[2], v[3]);
        // Keeps the version column aligned: "email.exe" has 9 characters and gets two tabs,
        // "tovrel.exe" has 10 and gets one.
        text += name + (name.size() < 10 ? QStringLiteral("\t\t") : QStringLiteral("\t")) + QStringLiteral(": v.") +
                QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]) + QStringLiteral("\r\n");
    }
    return text;
}

void StartSysInfo()
{
    // The qualified name is a different function, which reports by its result whether the start
    // worked; this one only adds the message.
    if (!ServiceLaunchers::StartSysInfo())
        Boxes::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), Boxes::vbOKOnly);
}

void frmAbout::followLink(const QString &address)
{
    // Hidden first, so the modal window is off the screen while the handler opens the address.
    // With no handler installed the click just closes the window; calling an empty std::function
    // would throw.
    hide();
    if (openAddress())
        openAddress()(address);
    Forms::Unload(this);
}

std::function<void(const QString &)> &frmAbout::openAddress()
{
    // Created on the first call and returned by reference, so the start-up can assign to it and
    // every later click sees that value.
    static std::function<void(const QString &)> open;
    return open;
}

void frmAbout::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmAbout"), [](const QVariantMap &a) {
        frmAbout window(QApplication::activeWindow());
        // Has to be set before Show, which blocks while the window is up; a missing argument gives
        // an empty string.
        window.appPath = a.value(QStringLiteral("appPath")).toString();
        window.Show(Forms::vbModal, QApplication::activeWindow());
        return QVariantMap();
    });
}
