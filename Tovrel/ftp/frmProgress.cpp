#include "Tovrel/ftp/frmProgress.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include "Glimra/MakeGlimra.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/ftp/FtpTransferAsk.h"

namespace {

const QString kUnknown = QStringLiteral("Не известно");
constexpr int kNotedEveryMs = 100;

QString grouped(qint64 n)
{
    return QLocale(QLocale::Russian).toString(n);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, Qt::Alignment align = Qt::AlignLeft)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QProgressBar *bar(QWidget *parent, const char *name)
{
    auto *b = new QProgressBar(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setRange(0, 100);
    b->setValue(0);
    b->setTextVisible(false);
    b->setFixedHeight(17);
    return b;
}

} // namespace

frmProgress::frmProgress(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Загрузка файла"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false);

    lblFileName = label(this, "lblFileName", {}, Qt::AlignHCenter);
    Label2 = label(this, "Label2", QStringLiteral("Передано:"));
    Label3 = label(this, "Label3", QStringLiteral("Осталось:"), Qt::AlignRight);
    Picture1 = label(this, "Picture1", {});
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    ProgressBar1 = bar(this, "ProgressBar1");
    lblAlready = label(this, "lblAlready", {});
    lblRest = label(this, "lblRest", {}, Qt::AlignRight);
    Label1 = label(this, "Label1", QStringLiteral("Всего:"));
    ProgressBar2 = bar(this, "ProgressBar2");
    lblAlreadyAll = label(this, "lblAlreadyAll", {});
    lblRestAll = label(this, "lblRestAll", {}, Qt::AlignRight);
    Picture2 = label(this, "Picture2", {});
    Picture2->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    lblTime1 = label(this, "lblTime1", QStringLiteral("Прошло:"));
    lbltime2 = label(this, "lbltime2", QStringLiteral("Осталось:"), Qt::AlignRight);
    lblSpeed = label(this, "lblSpeed", QStringLiteral("Скорость:"));
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addWidget(lblFileName, 0, 0, 1, 3);
    grid->addWidget(Label2, 1, 1);
    grid->addWidget(Label3, 1, 2);
    grid->addWidget(Picture1, 2, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(ProgressBar1, 2, 1, 1, 2);
    grid->addWidget(lblAlready, 3, 1);
    grid->addWidget(lblRest, 3, 2);
    grid->addWidget(Label1, 4, 0);
    grid->addWidget(ProgressBar2, 4, 1, 1, 2);
    grid->addWidget(Picture2, 5, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblAlreadyAll, 5, 1);
    grid->addWidget(lblRestAll, 5, 2);
    grid->addWidget(lblTime1, 6, 1);
    grid->addWidget(lbltime2, 6, 2);
    grid->addWidget(lblSpeed, 7, 1);
    grid->addWidget(cmdCancel, 7, 2, Qt::AlignRight);
    grid->setColumnMinimumWidth(1, 160);
    grid->setColumnMinimumWidth(2, 160);
    setMinimumWidth(424);
    setFixedHeight(sizeHint().height());

    // The program themed: both bars drawn in the themed look.
    if (Dialogs::shell().themed()) {
        MakeGlimra &g = MakeGlimra::instance();
        g.MakeXPProgressbar(ProgressBar1);
        g.MakeXPProgressbar(ProgressBar2);
    }

    connect(cmdCancel, &QPushButton::clicked, this, &frmProgress::reject);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &frmProgress::Timer1_Timer);
    m_showNoted.setSingleShot(true);
    m_showNoted.setInterval(kNotedEveryMs);
    connect(&m_showNoted, &QTimer::timeout, this, &frmProgress::showNoted);
}

void frmProgress::startFile(const QString &name, qint64 size)
{
    lblFileName->setText(name);
    ProgressBar1->setValue(0);
    lblAlready->setText(QStringLiteral("0"));
    lblRest->setText(size > 0 ? grouped(size) : kUnknown);
}

void frmProgress::noteFile(const QString &name, qint64 size)
{
    m_noted.file = true;
    m_noted.progress = false;
    m_noted.name = name;
    m_noted.size = size;
    noted();
}

void frmProgress::noteProgress(const TransferProgress &p, qint64 elapsedMs, qint64 resumeBase)
{
    m_noted.progress = true;
    m_noted.p = p;
    m_noted.elapsedMs = elapsedMs;
    m_noted.resumeBase = resumeBase;
    noted();
}

void frmProgress::noted()
{
    if (!isVisible() || m_showNoted.isActive())
        return;
    if (m_lastShown.isValid() && m_lastShown.elapsed() < kNotedEveryMs)
        m_showNoted.start();  // the rest of the interval; the event loop turns during every wait
    else
        showNoted();
}

void frmProgress::showNoted()
{
    m_showNoted.stop();
    m_lastShown.start();
    if (m_noted.file)
        startFile(m_noted.name, m_noted.size);
    if (m_noted.progress)
        update(m_noted.p, m_noted.elapsedMs, m_noted.resumeBase);
    m_noted.file = m_noted.progress = false;
}

void frmProgress::startTimer1()
{
    if (!Timer1.isActive() && !isVisible())
        Timer1.start();
}

void frmProgress::Timer1_Timer()
{
    // Never over a question: the next tick tries again.
    if (QApplication::activeModalWidget())
        return;
    Timer1.stop();
    if (CancelTransfer)
        return;
    showNoted();
    show();
    raise();
}

void frmProgress::reject()
{
    CancelTransfer = true;
    Timer1.stop();
    hide();
}

QString frmProgress::restTimeText(qint64 r)
{
    return FtpTransferAsk::restTimeText(r);
}

void frmProgress::update(const TransferProgress &p, qint64 elapsedMs, qint64 resumeBase)
{
    lblAlready->setText(grouped(p.CurFileDone));
    lblAlreadyAll->setText(grouped(p.AllFilesDone));
    const qint64 seconds = elapsedMs / 1000;
    lblTime1->setText(QStringLiteral("Прошло: ") + FtpTransferAsk::durationText(seconds));
    if (seconds == 0)
        return;
    const double speed = double(p.AllFilesDone - resumeBase) / double(seconds);
    lblSpeed->setText(FtpTransferAsk::speedText(speed));
    if (p.CurFileSize <= 0) {
        ProgressBar1->setValue(0);
        ProgressBar2->setValue(0);
        lblRest->setText(kUnknown);
        lbltime2->setText(QStringLiteral("Осталось: ") + kUnknown);
        lblRestAll->setText(lblRest->text());
        return;
    }
    const qint64 filePercent = p.CurFileDone * 100 / p.CurFileSize;
    const qint64 allPercent = p.AllFilesSize > 0 ? p.AllFilesDone * 100 / p.AllFilesSize : 101;
    if (filePercent <= 100)
        ProgressBar1->setValue(int(filePercent));
    if (allPercent <= 100) {
        ProgressBar2->setValue(int(allPercent));
        setWindowTitle(QStringLiteral("Загрузка файлов:  Выполнено   ") + QString::number(allPercent) + QStringLiteral(" %"));
    }
    lblRest->setText(grouped(p.CurFileSize - p.CurFileDone));
    lblRestAll->setText(grouped(p.AllFilesSize - p.AllFilesDone));
    if (speed > 0)
        lbltime2->setText(restTimeText(qint64(double(p.AllFilesSize - p.AllFilesDone) / speed)));
}
