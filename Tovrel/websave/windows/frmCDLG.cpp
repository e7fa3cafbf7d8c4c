#include "Tovrel/websave/windows/frmCDLG.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmCDLG::frmCDLG(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCDLG"));
    setWindowTitle(QStringLiteral("Сохранение"));
    setModal(false);
    m_stat = new QLabel(this);
    m_file = new QLabel(this);
    m_file->setWordWrap(true);
    m_file->setTextInteractionFlags(Qt::NoTextInteraction);
    m_progr = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setVisible(false);
    auto *l = new QVBoxLayout(this);
    for (QWidget *w : {static_cast<QWidget *>(m_stat), static_cast<QWidget *>(m_file), static_cast<QWidget *>(m_progr),
                       static_cast<QWidget *>(m_bar)})
        l->addWidget(w);
    setMinimumWidth(480);
}

void frmCDLG::status(const QString &text)
{
    m_stat->setText(text);
    m_stat->repaint();
}

void frmCDLG::file(const QString &text)
{
    m_file->setText(text);
    m_file->repaint();
}

void frmCDLG::percent(int value)
{
    showProgress(QString::number(value) + QStringLiteral(" %"), value);
}

void frmCDLG::showProgress(const QString &text, int value)
{
    m_progr->setText(text);
    m_progr->repaint();
    m_bar->setVisible(true);
    if (value >= 0 && value <= 100)
        m_bar->setValue(value);
}

void frmCDLG::pump()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
