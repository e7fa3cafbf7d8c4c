#include "Tovrel/main/frmAbout.h"

#include "Platform/Forms/PlainControls.h"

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
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setCaption(QStringLiteral("О Программе"));
    setWidth(6525);
    setHeight(6465);
    m_title = AddControl<Forms::Label>(QStringLiteral("lblTitle"));
    m_title->Move(1050, 240, 5000, 480);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setCaption(ProgramTitle());
    m_version = AddControl<Forms::Label>(QStringLiteral("lblVersion"));
    m_version->Move(1050, 780, 5000, 225);
    m_version->setCaption(ProgramVersionLine());
    m_description = AddControl<Forms::Label>(QStringLiteral("lblDescription"));
    m_description->Move(1050, 1125, 5000, 1800);
    m_description->setWordWrap(true);
    m_description->setCaption(QStringLiteral(
        "Товрель для Windows 98/Me/2000/XP. Изменяет идеологию работы Windows. Акцент смещается от "
        "Приложений к Проектам и Документам"));
    auto *update = AddControl<Forms::Label>(QStringLiteral("lblUpdate"));
    update->Move(1050, 3100, 3000, 255);
    update->setCaption(QStringLiteral("Обновления:"));
    m_ok = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    m_ok->Move(5000, 4200, 1260, 345);
    m_ok->setCaption(QStringLiteral("OK"));
    m_ok->setDefaultButton(true);
    m_ok->setCancel(true);
    connect(m_ok, &Forms::CommandButton::Click, this, [this] { Forms::Unload(this); });
}
