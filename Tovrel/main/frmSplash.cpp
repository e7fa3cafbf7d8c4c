#include "Tovrel/main/frmSplash.h"

#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Tovrel/main/frmAbout.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QScreen>

frmSplash::frmSplash(QWidget *owner) : Forms::Form(QStringLiteral("frmSplash"), owner)
{
    // A fixed border without a title or a control box, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setWidth(7665);
    setHeight(4770);
    auto *frame = AddControl<Forms::Frame>(QStringLiteral("Frame1"));
    frame->Move(150, 60, 7380, 4500);
    auto *image = AddControl<Forms::Image>(QStringLiteral("Image1"), frame);
    image->Move(300, 400, 1900, 1900);
    image->setStretch(true);
    image->setPicture(Forms::Picture(QIcon(QStringLiteral(":/icons/tovrel.png")).pixmap(128, 128)));
    m_product = AddControl<Forms::Label>(QStringLiteral("lblProductName"), frame);
    m_product->Move(2500, 600, 4600, 600);
    QFont big = m_product->font();
    big.setPointSizeF(18);
    big.setBold(true);
    m_product->setFont(big);
    m_product->setWordWrap(true);
    m_product->setCaption(ProgramTitle());
    auto *platform = AddControl<Forms::Label>(QStringLiteral("lblPlatform"), frame);
    platform->Move(2500, 1500, 4600, 400);
    QFont mid = platform->font();
    mid.setPointSizeF(14.25);
    mid.setBold(true);
    platform->setFont(mid);
    // The bold drawn from the regular face rises a pixel above the font's ascent.
    platform->setContentsMargins(0, 1, 0, 0);
    platform->setAlignment(1);
    platform->setCaption(QStringLiteral("Linux"));
    m_version = AddControl<Forms::Label>(QStringLiteral("lblVersion"), frame);
    m_version->Move(2500, 2000, 4600, 360);
    QFont ver = m_version->font();
    ver.setPointSizeF(12);
    ver.setBold(true);
    m_version->setFont(ver);
    m_version->setAlignment(1);
    m_version->setCaption(ProgramVersionLine());
    m_label2 = AddControl<Forms::Label>(QStringLiteral("Label2"), frame);
    m_label2->Move(300, 3600, 6800, 400);
    QFont serif(QStringLiteral("Serif"));
    serif.setPointSizeF(12);
    m_label2->setFont(serif);
    m_label2->setCaption(QStringLiteral("Дождитесь окончания загрузки ..."));
    auto *company = AddControl<Forms::Label>(QStringLiteral("lblCompany"), frame);
    company->hide();
    // A click on the frame closes the splash; the start-up's later captions go nowhere.
    frame->installEventFilter(this);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.center() - rect().center());
    }
}

void frmSplash::setStatus(const QString &text)
{
    m_label2->setCaption(text);
    m_label2->repaint();
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->objectName() == QLatin1String("Frame1") && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Unloaded only: the start-up that shows the splash deletes it when it ends, also when
        // the click came while the splash was still being shown.
        Forms::Unload(this);
        return true;
    }
    return Forms::Form::eventFilter(watched, event);
}
