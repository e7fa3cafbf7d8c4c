/*
 * Asks for an archive name and two options in a modal window of fixed size. The registered
 * function makes a new window for each request, loads the argument map into the controls, runs the
 * window and returns a map with the answer. The two buttons record the outcome in OKFlag and
 * CancelFlag, which answer() reads once exec() has ended. A window closed by Esc or its title bar
 * leaves both flags false.
 */
#include "Tovrel/archives/windows/frmInputNameAndFlags.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {
// Each axis is converted with its own scale. At 96 dots per inch 15 twips make a pixel, so a left
// edge of 180 lands at pixel 12.
QRect twips(double left, double top, double width, double height)
{
    return QRect(Forms::Twips::toPixelsX(left), Forms::Twips::toPixelsY(top), Forms::Twips::toPixelsX(width), Forms::Twips::toPixelsY(height));
}
} // namespace

frmInputNameAndFlags::frmInputNameAndFlags(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Ввод имени архива"));
    setModal(true);
    setFixedSize(Forms::Twips::toPixelsX(6255), Forms::Twips::toPixelsY(1665));
    m_lblName = new QLabel(QStringLiteral("Введите имя архива:"), this);
    m_lblName->setGeometry(twips(180, 60, 4695, 255));
    m_txtName = new QLineEdit(this);
    m_txtName->setGeometry(twips(180, 300, 4695, 285));
    m_chkSelfExtr = new QCheckBox(QStringLiteral("Создать самораспаковывающийся архив"), this);
    m_chkSelfExtr->setGeometry(twips(180, 780, 4695, 255));
    m_chkDelSrc = new QCheckBox(QStringLiteral("Удалить исходные файлы"), this);
    m_chkDelSrc->setGeometry(twips(180, 1260, 4695, 195));
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setGeometry(twips(5100, 720, 1035, 375));
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    m_cmdCancel->setGeometry(twips(5100, 1200, 1035, 375));
    m_picture = new QLabel(this);
    m_picture->setGeometry(twips(5340, 60, 530, 530));
    m_picture->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    connect(m_cmdOK, &QPushButton::clicked, this, [this] {
        // answer() goes by this flag and not by the dialog's result code, so a new way of
        // confirming has to set it too.
        OKFlag = true;
        hide();
        accept();
    });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] {
        CancelFlag = true;
        hide();
        reject();
    });
}

void frmInputNameAndFlags::setBox(QCheckBox *box, int value)
{
    // Only a box loaded with 2 can be clicked back to the grayed state; the others switch between
    // on and off.
    box->setTristate(value == 2);
    box->setEnabled(value != 4);
    // Values other than 1 and 2 end unchecked. A box loaded with 4 is therefore read back by
    // boxValue as 0, and the disabled state is not reported.
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

int frmInputNameAndFlags::boxValue(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void frmInputNameAndFlags::load(const QVariantMap &a)
{
    // Arguments that are absent read as an empty name and as 0, an unchecked box.
    m_txtName->setText(a.value(QStringLiteral("name")).toString());
    setBox(m_chkSelfExtr, a.value(QStringLiteral("selfExtracting")).toInt());
    setBox(m_chkDelSrc, a.value(QStringLiteral("deleteSources")).toInt());
    const QString icon = a.value(QStringLiteral("iconFile")).toString();
    // The drive picture from the constructor stays unless an icon file is named; caption and
    // prompt likewise replace the default texts only when not empty.
    if (!icon.isEmpty()) {
        m_picture->clear();
        cQuenta::instance().Icon_Extract(icon, m_picture);
    }
    const QString caption = a.value(QStringLiteral("caption")).toString();
    if (!caption.isEmpty())
        setWindowTitle(caption);
    const QString prompt = a.value(QStringLiteral("prompt")).toString();
    if (!prompt.isEmpty())
        m_lblName->setText(prompt);
}

QVariantMap frmInputNameAndFlags::answer() const
{
    // Both flags are present in every answer, the other entries only after OK, so callers test
    // OKFlag before they read a name.
    QVariantMap m{{QStringLiteral("OKFlag"), OKFlag}, {QStringLiteral("CancelFlag"), CancelFlag}};
    if (OKFlag) {
        m.insert(QStringLiteral("name"), m_txtName->text());
        m.insert(QStringLiteral("selfExtracting"), boxValue(m_chkSelfExtr));
        m.insert(QStringLiteral("deleteSources"), boxValue(m_chkDelSrc));
    }
    return m;
}

void frmInputNameAndFlags::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // load() has run before the window is shown, so the suggested name is selected and typing
    // replaces it.
    m_txtName->selectAll();
    m_txtName->setFocus();
}

void frmInputNameAndFlags::registerDialog()
{
    Boxes::registerDialog(QStringLiteral("frmInputNameAndFlags"), [](const QVariantMap &arguments) {
        // The window lives on the stack and is gone when the function returns; the answer is a map
        // of plain values that does not refer to it. Without an active window it has no owner.
        frmInputNameAndFlags window(QApplication::activeWindow());
        window.load(arguments);
        window.exec();
        return window.answer();
    });
}
