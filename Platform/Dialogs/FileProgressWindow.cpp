/*
 * Shows the progress of a file operation and lets the user stop it. The operation reports through
 * update(), which builds the dialog on the first call after the delay, so a short operation shows
 * nothing. Later calls refresh the texts and the bar, then run pending events, and a click handled
 * there sets m_cancelled. From then on update() returns false, which tells the operation to stop.
 */
#include "Platform/Dialogs/FileProgressWindow.h"

#include <QApplication>
#include <algorithm>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString verb(FileOperation::Function f)
{
    switch (f) {
    case FileOperation::FO_MOVE:
        return QStringLiteral("Перемещение");
    case FileOperation::FO_DELETE:
        return QStringLiteral("Удаление");
    case FileOperation::FO_RENAME:
        return QStringLiteral("Переименование");
    case FileOperation::FO_COPY:
    default:
        return QStringLiteral("Копирование");
    }
}

QString lastName(const QString &win)
{
    QString p = win;
    // "C:\Proj\" loses its last separator and gives "Proj". The size check keeps the root "C:\"
    // whole, and its last name is then empty.
    while (p.endsWith(u'\\') && p.size() > 3)
        p.chop(1);
    return p.mid(p.lastIndexOf(u'\\') + 1);
}

} // namespace

FileProgressWindow::FileProgressWindow(FileOperation::Function function, const QString &title, int showAfterMs)
    : m_function(function), m_title(title), m_showAfterMs(showAfterMs)
{
    // The delay counts from construction, so time spent before the first update() is part of it.
    m_started.start();
}

// Defined here because deleting the dialog needs the full QDialog type, which the header only
// declares.
FileProgressWindow::~FileProgressWindow() = default;

void FileProgressWindow::build()
{
    m_dialog = std::make_unique<QDialog>(QApplication::activeWindow());
    m_dialog->setObjectName(QStringLiteral("frmFileProgress"));
    m_dialog->setWindowTitle(m_title.isEmpty() ? verb(m_function) + QStringLiteral("...") : m_title);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *column = new QVBoxLayout(m_dialog.get());
    m_what = new QLabel(m_dialog.get());
    m_what->setObjectName(QStringLiteral("lblWhat"));
    m_where = new QLabel(m_dialog.get());
    m_where->setObjectName(QStringLiteral("lblWhere"));
    m_bar = new QProgressBar(m_dialog.get());
    m_bar->setObjectName(QStringLiteral("pbProgress"));
    // Thousandths, to match the factor update() applies to the finished part.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), m_dialog.get());
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel);
    column->addWidget(m_what);
    column->addWidget(m_where);
    column->addWidget(m_bar);
    column->addLayout(row);
    // Escape and the close box reject the dialog, as "Отмена" does.
    QObject::connect(cancel, &QPushButton::clicked, m_dialog.get(), &QDialog::reject);
    // This only sets a flag: the dialog hides at once, but the operation goes on until its next
    // update(). The dialog belongs to this object, so the captured pointer is valid whenever the
    // signal comes.
    QObject::connect(m_dialog.get(), &QDialog::rejected, m_dialog.get(), [this] { m_cancelled = true; });
    // The minimum width gives update() room to shorten long paths to, so that the window need not
    // grow with them.
    const int width = QFontMetrics(m_dialog->font()).averageCharWidth() * 60;
    m_what->setMinimumWidth(width);
    m_where->setMinimumWidth(width);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

bool FileProgressWindow::update(const FileOperation::Progress &p)
{
    if (m_cancelled)
        return false;
    if (!m_dialog) {
        if (m_started.elapsed() < m_showAfterMs)
            return true;
        build();
    } else if (m_painted.isValid() && m_painted.elapsed() < 50) {
        // Painting and event handling for each small step would slow the operation down. m_painted
        // is not valid before the first fill, so a new window is never skipped here.
        return true;
    }
    const QFontMetrics fm(m_what->font());
    const int width = m_what->width();
    // A report without a name leaves the previous one on show.
    if (!p.current.isEmpty())
        m_what->setText(fm.elidedText(verb(m_function) + QStringLiteral(": ") + lastName(p.current), Qt::ElideMiddle, width));
    QString where;
    if (!p.from.isEmpty())
        where = QStringLiteral("Из \"") + p.from + u'"';
    if (!p.to.isEmpty())
        where += QStringLiteral(" в \"") + p.to + u'"';
    m_where->setText(fm.elidedText(where, Qt::ElideMiddle, width));
    // Bytes count when their total is known, otherwise objects do: 512 of 2048 bytes sets the bar
    // to 250, and 3 of 4 objects without a byte total set it to 750. The lower limit of 1 prevents
    // division by zero.
    const double part = p.bytesTotal > 0 ? double(p.bytesDone) / double(p.bytesTotal)
                                         : double(p.itemsDone) / double(std::max(p.itemsTotal, 1));
    m_bar->setValue(int(1000 * std::clamp(part, 0.0, 1.0)));
    // The window is modal: what the user does meanwhile reaches it alone.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Restarted after the events are handled, so the pause until the next refresh does not include
    // the time they took.
    m_painted.start();
    // Read again because the events just handled may have included a cancel.
    return !m_cancelled;
}

void FileProgressWindow::install()
{
    FileOperation::setProgressWindowFactory([](FileOperation::Function f, const QString &title) {
        return std::unique_ptr<FileOperation::ProgressWindow>(new FileProgressWindow(f, title));
    });
}
