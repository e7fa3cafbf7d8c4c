/*
 * Shows how far a page save has got, in a small window over its owner. SaveFile1 creates it and
 * hands a pointer to PageSaver. The save runs inside one call, so the text methods repaint their
 * label at once instead of waiting for the event loop, and pump lets other pending events through
 * in between.
 */
#include "Tovrel/websave/windows/frmCDLG.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmCDLG::frmCDLG(QWidget *owner) : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    // No border and no task-bar entry: a strip of three centred lines and a bar over its owner.
    setObjectName(QStringLiteral("frmCDLG"));
    setWindowTitle(QStringLiteral("frmCDLG"));
    setModal(false);
    m_stat = new QLabel(QStringLiteral("Идёт сохранение файла"), this);
    m_file = new QLabel(QStringLiteral("File"), this);
    m_file->setWordWrap(true);
    m_file->setTextInteractionFlags(Qt::NoTextInteraction);
    m_progr = new QLabel(QStringLiteral("%"), this);
    for (QLabel *label : {m_stat, m_file, m_progr})
        label->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setVisible(false);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    for (QWidget *w : {static_cast<QWidget *>(m_stat), static_cast<QWidget *>(m_file), static_cast<QWidget *>(m_progr),
                       static_cast<QWidget *>(m_bar)})
        l->addWidget(w);
    setMinimumWidth(7620 / 15);
}

void frmCDLG::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed on showing, when the size is known. An owner centred at x 500 and a width of 508 give
    // a left edge of 500 - 253 = 247.
    if (const QWidget *owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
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
    // The same figure again (a page of many files) changes nothing to draw.
    if (m_progr->text() != text) {
        m_progr->setText(text);
        m_progr->repaint();
    }
    // A negative value hides the bar and leaves the text alone to tell the progress; a value above
    // 100 keeps the bar where it was.
    m_bar->setVisible(value >= 0);
    if (value >= 0 && value <= 100)
        m_bar->setValue(value);
}

void frmCDLG::pump()
{
    // Mouse and keyboard events stay queued, so the user cannot start another command while the
    // save is still on the stack.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
