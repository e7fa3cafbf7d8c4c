#pragma once
// What a browser of the shell does with an address it is about to open: go on, stop, go to
// another address, or stop and let the shell do the job (a "mailto:" link to the letter
// composer or to the desktop's mail program, an archive or a program on a web or FTP server to
// the download window). A page from the network never leads the shell to a local file or
// folder. No windows: the browser applies the decision.

#include <QString>

#include <functional>

namespace NavigationFilter {

enum class Action {
    Go,          // the browser goes on, to `url` (changed when it differs from the address asked)
    Cancel,      // nothing is opened
    Navigate,    // stopped; the browser is sent to `url`
    Compose,     // stopped; the mail library's composer opens on `address` and `subject`
    MailDesktop, // stopped; the desktop's mail program gets the link (`url`) as its one argument
    Download,    // stopped; the download window gets `url`
};

struct Decision {
    Action action = Action::Go;
    QString url;
    QString address, subject;
};

struct Environment {
    // The mail library's composer is to be used (UseInternal of section Mail is 1 and the mail
    // client is there).
    std::function<bool()> internalMail;
    // The address of the page the navigation starts from; empty for one the user typed or chose.
    QString fromPage;
};

Decision Filter(const QString &url, const Environment &env);

// The local path an address names (a Windows path, or a file: address), or "" for any other.
QString localPath(const QString &url);

} // namespace NavigationFilter
