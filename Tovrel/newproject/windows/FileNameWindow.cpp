/*
 * Builds the small modal window that asks for a file name and an extension, and keeps the shared
 * source of large pictures that the project chooser draws on too. The constructor lays out the
 * controls with the caption and prompt; name, extension and picture go in when the window is
 * shown, through showEvent() and activate(). There FileNameInput::viewOf decides what is visible,
 * how wide the name box is and which picture to look for. After exec() the caller reads answer(),
 * which carries the boxes' texts only if OK was pressed.
 */
#include "Tovrel/newproject/windows/FileNameWindow.h"

#include "Platform/Forms/Twips.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/FileNameInput.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace NewProject {

namespace {

// Built on first use, so setPictures() may run early, whatever the order in which other statics
// are initialised.
Pictures &pictures()
{
    static Pictures p;
    return p;
}

int tx(int twips)
{
    return Forms::Twips::toPixelsX(twips);
}

} // namespace

void setPictures(Pictures p)
{
    pictures() = std::move(p);
}

QPixmap panelPicture(const QString &key)
{
    // Calling an empty std::function throws, hence the test first.
    return pictures() ? pictures()(key) : QPixmap();
}

frmNewDocFileName::frmNewDocFileName(const QVariantMap &a, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_args(a)
{
    setObjectName(FileNameInput::kWindow);
    setWindowTitle(a.value(QStringLiteral("Caption")).toString());
    setModal(true);
    setFixedSize(tx(6855), tx(1740));
    m_label1 = new QLabel(a.value(QStringLiteral("Prompt")).toString(), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(tx(120), tx(60), tx(5235), tx(255));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    m_name->setGeometry(tx(120), tx(330), tx(5235), tx(315));
    m_dot = new QLabel(QStringLiteral("."), this);
    QFont big = m_dot->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    m_dot->setFont(big);
    m_dot->setGeometry(tx(5400), tx(300), tx(180), tx(345));
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(tx(5595), tx(60), tx(1140), tx(255));
    m_extension = new QLineEdit(this);
    m_extension->setObjectName(QStringLiteral("Text2"));
    m_extension->setGeometry(tx(5595), tx(330), tx(1140), tx(315));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setGeometry(tx(120), tx(780), tx(540), tx(540));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_ok->setGeometry(tx(4200), tx(1200), tx(1215), tx(375));
    m_close = new QPushButton(QStringLiteral("Отмена"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setGeometry(tx(5520), tx(1200), tx(1215), tx(375));
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // answer() goes by this flag and not by the dialog's result; Отмена and Esc leave it
        // false.
        m_accepted = true;
        accept();
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void frmNewDocFileName::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    activate();
}

// Starts from m_args at each showing, so texts put into the boxes beforehand are replaced. The
// name is selected whole, ready to be typed over.
void frmNewDocFileName::activate()
{
    const QString path = m_args.value(QStringLiteral("FilePath")).toString();
    m_name->setText(m_args.value(QStringLiteral("FileName")).toString());
    m_extension->setText(m_args.value(QStringLiteral("FileExtension")).toString());
    m_name->selectAll();
    m_name->setFocus();
    const FileNameInput::View v = FileNameInput::viewOf(path, m_args.value(QStringLiteral("PictureName")).toString());
    m_extension->setVisible(v.extensionShown);
    m_dot->setVisible(v.extensionShown);
    m_name->resize(tx(v.nameWidthTwips), m_name->height());
    QPixmap shown;
    if (!v.pictureKey.isEmpty()) {
        if (pictures())
            shown = pictures()(v.pictureKey);
        // Only the CloseFold key has this second source, used when no supplier is set or its
        // picture is null.
        if (shown.isNull() && v.pictureKey == QLatin1String("CloseFold"))
            shown = QPixmap::fromImage(IconExtract::resourceIcon(QStringLiteral("CLOSEFOLD_32")));
    } else {
        // Without a key the picture is the icon of the object at the path itself.
        QImage icon;
        if (cQuenta::instance().Icon_Extract2(path, icon, IconSize::Icon32) && !icon.isNull())
            shown = QPixmap::fromImage(icon);
    }
    // A 48 by 24 picture becomes 32 by 16. A null one skips the scaling, and the empty pixmap
    // clears what an earlier showing left.
    m_picture->setPixmap(shown.isNull() ? QPixmap() : shown.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_picture->setVisible(true);
}

QVariantMap frmNewDocFileName::answer() const
{
    if (!m_accepted)
        return {{QStringLiteral("OKFlag"), false}, {QStringLiteral("FileName"), QString()},
                {QStringLiteral("FileExtension"), QString()}};
    return {{QStringLiteral("OKFlag"), true}, {QStringLiteral("FileName"), m_name->text()},
            {QStringLiteral("FileExtension"), m_extension->text()}};
}

} // namespace NewProject
