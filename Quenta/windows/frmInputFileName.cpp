#include "Quenta/windows/frmInputFileName.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {

// Twips to pixels at 96 dots per inch.
int tw(int twips)
{
    return twips / 15;
}

// The window's own cQuenta for its icons, made on first use.
cQuenta &iconSource()
{
    static cQuenta *q = new cQuenta;
    return *q;
}

} // namespace

const QString frmInputFileName::kName = QStringLiteral("frmInputFileName");

namespace {
// Wherever the window is linked it is registered, so cQuenta::InputFileName, which asks for it
// by name, finds it without a start-up; the programs' start-ups register it as well.
const bool registered = (frmInputFileName::registerWindow(), true);
} // namespace

InputFileNameState::View InputFileNameState::activate() const
{
    View v;
    v.name = FileName;
    v.extension = FileExtension;
    const bool folder = !FilePath.isEmpty() && QFileInfo(WinPath::toNative(FilePath)).isDir();
    v.folder = folder;
    v.label1 = folder ? QStringLiteral("Имя папки:") : QStringLiteral("Имя документа:");
    v.nameWidthTwips = folder ? 6555 : 5235;
    return v;
}

void InputFileNameState::ok(const QString &nameText, const QString &extText)
{
    OKFlag = true;
    cFlag = false;
    FileName = nameText;
    FileExtension = extText;
}

void InputFileNameState::cancel()
{
    cFlag = true;
    OKFlag = false;
    FileExtension.clear();
    FileName.clear();
}

frmInputFileName::frmInputFileName(QWidget *parent) : QDialog(parent)
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Создание нового документа"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(tw(6765), tw(1560));

    m_label1 = new QLabel(QStringLiteral("Имя документа:"), this);
    m_label1->setGeometry(tw(120), tw(60), tw(5175), tw(195));
    m_txtName = new QLineEdit(this);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setGeometry(tw(120), tw(300), tw(5235), tw(285));
    m_label4 = new QLabel(QStringLiteral("."), this);
    m_label4->setGeometry(tw(5400), tw(300), tw(195), tw(315));
    m_label4->setFont(QFont(QStringLiteral("Times New Roman"), 14));
    m_label2 = new QLabel(QStringLiteral("Расширение:"), this);
    m_label2->setGeometry(tw(5520), tw(60), tw(1155), tw(195));
    m_txtExt = new QLineEdit(this);
    m_txtExt->setObjectName(QStringLiteral("txtExt"));
    m_txtExt->setGeometry(tw(5550), tw(300), tw(1155), tw(285));
    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(tw(180), tw(780), tw(530), tw(530));
    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(tw(5520), tw(660), tw(1155), tw(375));
    m_cmdOK->setDefault(true);
    m_cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setGeometry(tw(5520), tw(1140), tw(1155), tw(375));

    connect(m_cmdOK, &QPushButton::clicked, this, [this] {
        m_state.ok(m_txtName->text(), m_txtExt->text());
        hide();
        accept();
    });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] {
        m_state.cancel();
        hide();
        reject();
    });
}

void frmInputFileName::refresh()
{
    const InputFileNameState::View v = m_state.activate();
    m_txtName->setText(v.name);
    m_txtExt->setText(v.extension);
    m_txtName->selectAll();
    m_txtName->setFocus();
    m_label1->setText(v.label1);
    m_txtName->resize(tw(v.nameWidthTwips), m_txtName->height());
    m_txtExt->setVisible(!v.folder);
    m_label4->setVisible(!v.folder);
    m_label2->setVisible(!v.folder);
    m_picture1->setVisible(true);
    // The icon: a folder's resource icon, else the file's icon, else its type's icon.
    try {
        m_picture1->clear();
        if (v.folder) {
            m_picture1->setPixmap(QPixmap::fromImage(IconExtract::resourceIcon(QStringLiteral("CLOSEFOLD_32"))));
        } else {
            cQuenta &q = iconSource();
            q.setAppPath(cQuenta::instance().AppPath());
            if (!q.Icon_Extract(m_state.FilePath, m_picture1, IconSize::Icon32))
                q.ExtractIconbyFileExtension(m_state.FileExtension, m_picture1, IconSize::Icon32);
        }
    } catch (const Vb::VbError &) {
    }
}

bool frmInputFileName::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        refresh();
    return QDialog::event(e);
}

QVariantMap frmInputFileName::run(const QVariantMap &arguments)
{
    // Owned by the window active when it opens, and centred on it.
    frmInputFileName w(QApplication::activeWindow());
    InputFileNameState &s = w.state();
    s.FileName = arguments.value(QStringLiteral("FileName")).toString();
    s.FileExtension = arguments.value(QStringLiteral("FileExtension")).toString();
    s.FilePath = arguments.value(QStringLiteral("FilePath")).toString();
    w.setWindowTitle(arguments.value(QStringLiteral("Caption")).toString());
    w.refresh();
    w.exec();  // Escape rejects: the same as Cancel
    if (!s.OKFlag && !s.cFlag)
        s.cancel();
    return {{QStringLiteral("OKFlag"), s.OKFlag},
            {QStringLiteral("FileName"), s.FileName},
            {QStringLiteral("FileExtension"), s.FileExtension}};
}

void frmInputFileName::registerWindow()
{
    static const bool done = [] {
        Boxes::registerDialog(kName, &frmInputFileName::run);
        return true;
    }();
    (void)done;
}
