// Clicks and status texts of the letter views' HTML views.

#include "Perivo/Perivo.h"
#include "Perivo/formats/MailtoText.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Seams.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Internet/WinInet.h"
#include "Platform/Process/Process.h"
#include "Quenta/cQuenta.h"

#include <QFileInfo>
#include <QUrl>


namespace {

bool startsWith(const QString &s, const char *prefix)
{
    return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// The local file a "file://" link names ("" when it names none).
QString linkedFile(const QString &link)
{
    // The scheme may stand anywhere in the link; whatever comes before it is dropped.
    const qsizetype at = link.indexOf(QLatin1String("file://"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const QUrl url(link.mid(at), QUrl::TolerantMode);
    if (url.isLocalFile())
        return url.toLocalFile();
    // "file://C:\x" and other Windows forms.
    QString rest = QUrl::fromPercentEncoding(link.mid(at + 7).toUtf8());
    // Takes the slash off before a drive letter: "/C:/x" has its colon at index 2 and becomes
    // "C:/x". The size test keeps at(2) within the text.
    while (rest.startsWith(u'/') && rest.size() > 2 && rest.at(2) == u':')
        rest.remove(0, 1);
    return WinPath::toNative(rest);
}


std::function<bool(const QString &)> &webLinkOpener()
{
    static std::function<bool(const QString &)> open;
    return open;
}

// Registers the seam while the program's static objects are built. The lambda looks at the opener
// when it is called, so one set later is seen.
const bool declared = Seams::declare(QStringLiteral("Perivo::setWebLinkOpener"), [] { return bool(webLinkOpener()); });

bool isWebLink(const QString &link)
{
    return startsWith(link, "http://") || startsWith(link, "https://") || startsWith(link, "ftp://");
}

} // namespace

QString Perivo::GetConnectionStatus()
{
    return WinInet::InetIsOffline(0) ? QStringLiteral("Disconnect") : QStringLiteral("Connect");
}

// The image name is the present state: "Connect" asks to go offline, any other name to go online.
// If the switch fails the same name comes back, so the picture keeps showing the state that still
// holds.
QString Perivo::SetConnectionStatus(const QString &image)
{
    cQuenta &q = cQuenta::instance();
    if (image == u"Connect")
        return q.SetGlobalOffline() ? QStringLiteral("Disconnect") : image;
    return q.SetGlobalOnline() ? QStringLiteral("Connect") : image;
}

void Perivo::setWebLinkOpener(std::function<bool(const QString &)> open)
{
    webLinkOpener() = std::move(open);
}

void Perivo::DHTMLEdit_onclick(const Html::ViewEvent &DHTMLEdit1, const QString &rProject, int isModal,
                               bool InsArcPrj)
{
    // Only button 1 follows a link.
    if (DHTMLEdit1.button != 1)
        return;
    const QString link = DHTMLEdit1.href;
    const QString linkText = DHTMLEdit1.text;
    try {
        if (startsWith(link, "mailto:")) {
            QString to = link.mid(7);
            QString subject;
            // Cuts off the 9 characters of "?subject=" and decodes the rest: "ann?subject=Hi"
            // gives the address "ann" and the subject "Hi".
            const qsizetype q = to.indexOf(QLatin1String("?subject="), 0, Qt::CaseInsensitive);
            if (q >= 0) {
                subject = MailtoText::decoded(to.mid(q + 9));
                to = to.left(to.indexOf(u'?'));
            }
            // Link text that differs from the address becomes the display name, as in
            // "Ann"<address>. Text that merely repeats the address, in any case, is not added.
            if (!linkText.isEmpty() && linkText.compare(to, Qt::CaseInsensitive) != 0)
                to = u'"' + linkText + QStringLiteral("\"<") + to + u'>';
            // Without a registered letter window the letter is stored directly among the rough
            // copies, so the click still leaves a draft with address and subject.
            if (Boxes::registeredDialog(QStringLiteral("NewLetter2"))) {
                NewLetter2(GetDefaultDocType(), rProject, CurPrj, InsArcPrj, {}, isModal, to, subject);
            } else {
                mailHeader h;
                h.to = to;
                h.subject = subject;
                StoreLetter(h, QStringLiteral("Rough copies"), 0, rProject, InsArcPrj);
            }
        } else if (isWebLink(link)) {
            // The opener returns true when it has dealt with the link; without one, or on false,
            // the system opens it.
            if (!webLinkOpener() || !webLinkOpener()(link))
                Proc::ShellOpen(link);
        } else if (link.contains(QLatin1String("file://"), Qt::CaseInsensitive)) {
            const QString file = linkedFile(link);
            // A file is opened only if it exists and is not a program file, so that a click in a
            // letter shows documents but does not start programs.
            if (!file.isEmpty() && QFileInfo::exists(file) && !Html::isProgramFile(file))
                Proc::ShellOpen(WinPath::fromNative(file));
        }
    } catch (const Vb::VbError &) {
        // A link that cannot be followed does nothing.
    }
}

// Shown decoded, so the text can differ in form from the href that a click follows.
QString Perivo::DHTMLEdit_GetStatusText(const Html::ViewEvent &DHTMLEdit1) const
{
    if (DHTMLEdit1.href.isEmpty())
        return {};
    return cQuenta::instance().DecodeUrl(DHTMLEdit1.href);
}
