#include "Quenta/windows/HelpWindows.h"

#include <QApplication>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

namespace HelpPages {

namespace {

// The page in a window of the modal window's own, above it: the modal window takes every key and
// click of the program, so a browser behind it would show the page to no one.
bool showAbove(QWidget *modal, const QString &address)
{
    auto *page = modal->findChild<QTextBrowser *>(QStringLiteral("frmHelpPage"), Qt::FindDirectChildrenOnly);
    if (!page) {
        page = new QTextBrowser(modal);
        page->setObjectName(QStringLiteral("frmHelpPage"));
        page->setWindowFlag(Qt::Window);
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->setOpenExternalLinks(true);
        page->resize(640, 480);
        QObject::connect(page, &QTextBrowser::sourceChanged, page,
                         [page] { page->setWindowTitle(page->documentTitle().isEmpty() ? QStringLiteral("Справка") : page->documentTitle()); });
        auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), page);
        QObject::connect(close, &QShortcut::activated, page, &QWidget::close);
    }
    page->setSource(QUrl(address));
    page->show();
    page->raise();
    page->activateWindow();
    return true;
}

} // namespace

void installModalPage()
{
    setModalPage([](const QString &address) {
        QWidget *modal = QApplication::activeModalWidget();
        return modal && showAbove(modal, address);
    });
}

void bindF1(QWidget *window, std::function<void()> help)
{
    installModalPage();
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, std::move(help));
}

} // namespace HelpPages
