/*
 * Finds the page of a help topic and hands its address to whatever can show it. Show asks
 * topicAddress for a file address, then tries the modal page window, the installed browser and
 * finally a program it starts itself. The two handlers are function-local statics, empty until the
 * setters fill them.
 */
#include "Quenta/HelpPages.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/InstallLayout.h"
#include "Platform/Core/Seams.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Quenta/wOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace HelpPages {

namespace {

std::function<bool(const QString &)> &browser()
{
    static std::function<bool(const QString &)> b;
    return b;
}

// The file of name in folder, its letter case aside; "" when there is none.
QString pageIn(const QDir &folder, const QString &name)
{
    // A name with a slash is turned away, so a topic names a file directly inside the book's
    // folder.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    if (QFileInfo(folder.filePath(name)).isFile())
        return folder.filePath(name);
    // The exact name was tried first; the folder is listed only when that fails, and "work.htm"
    // then finds "Work.htm".
    for (const QString &entry : folder.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return {};
}

// What shows a page above the modal window that is up (setModalPage).
std::function<bool(const QString &)> &modalPage()
{
    static std::function<bool(const QString &)> show;
    return show;
}

const bool declared = Seams::declare(QStringLiteral("HelpPages::setModalPage"), [] { return bool(modalPage()); });

} // namespace

QString bookFolder(const QString &appPath, const QString &book)
{
    return QDir(InstallLayout::dataFolder(appPath)).filePath(QStringLiteral("help/") + book);
}

QString topicAddress(const QString &appPath, const QString &book, const QString &topic)
{
    const QDir folder(bookFolder(appPath, book));
    if (!folder.exists())
        return {};
    // "Work.htm#Work_Prop" is split into the page "Work.htm" and the fragment "Work_Prop". A topic
    // that is just "#part" has an empty page name and opens index.htm without a fragment.
    const qsizetype hash = topic.indexOf(u'#');
    QString page = pageIn(folder, hash < 0 ? topic : topic.left(hash));
    QUrl url;
    if (page.isEmpty()) {
        url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("index.htm")));
    } else {
        url = QUrl::fromLocalFile(page);
        if (hash >= 0)
            url.setFragment(topic.mid(hash + 1));
    }
    return url.toString(QUrl::FullyEncoded);
}

bool Show(const QString &appPath, const QString &book, const QString &topic, const QString &context)
{
    const QString address = topicAddress(WinPath::toNative(appPath), book, topic);
    if (address.isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Файл справки не найден!"), Boxes::vbInformation);
        return false;
    }
    bool shown = false;
    // A handler that returns false declines the page, and the browser gets its turn.
    if (modalPage() && modalPage()(address)) {
        shown = true;
    } else if (browser()) {
        // An installed browser has the last word: when it returns false, no other program is
        // started.
        shown = browser()(address);
    } else {
        const wOptions web;
        // The other browser needs both the setting and a path that is not blank; otherwise
        // xdg-open picks the desktop's browser.
        if (web.BrowserType() == BrowserTypes::brOther && !web.OtherBrowserPath().trimmed().isEmpty())
            shown = Proc::StartProgram(WinPath::toNative(web.OtherBrowserPath().trimmed()), {address}) > 0;
        else
            shown = Proc::StartProgram(QStringLiteral("xdg-open"), {address}) > 0;
    }
    if (!shown && !context.isEmpty())
        Boxes::moduleError(context, Vb::errFileNotFound,
                           QStringLiteral("Не удалось запустить программу просмотра справки для страницы ") + topic);
    return shown;
}

void setBrowser(std::function<bool(const QString &address)> b)
{
    browser() = std::move(b);
}

void setModalPage(std::function<bool(const QString &address)> show)
{
    modalPage() = std::move(show);
}

} // namespace HelpPages
