#pragma once
// Receiving mail by account: the POP3 window of the account at a position of the Accounts table
// (table order, 1-based) is opened with the account's values, the password decoded; the
// read-marking timer is suspended while the window is open; before each letter it stores the main
// window shows the unsorted letters of the Inbox anew, and the list is refilled when the window
// has closed (once more at the end of "Get" for every account).

#include <QString>
#include <functional>

class Perivo;
class Winsock;

// The values an account hands the POP3 window.
struct Pop3Account {
    QString User;
    QString Password;  // plain text
    QString POPserver;
    int POPport = 110;
    QString strEmail;
    QString strBoxName;
};

class MailReceiveRun {
public:
    // What the main window lends a run. Every member may stay empty.
    struct Hooks {
        // EnableTimer and Timer1: false suspends read marking; true sets st to NowGMT and
        // resumes it.
        std::function<void(bool enable)> readMarking;
        // wsckProgressbar = nothing (the main window's bar takes no part in a POP3 exchange).
        std::function<void()> releaseProgressBar;
        // Hides the main window's Progressbar1.
        std::function<void()> hideProgress;
        // Clears the letter list and refills it with RereadData.
        std::function<void()> refillList;
        // Before each letter is stored: the letter view shows its text tab, the project filter
        // switches to unsorted letters (the list refilled) and the folder tree's first node is
        // clicked.
        std::function<void()> showUnsortedInbox;
        // The letter view shows its text tab.
        std::function<void()> showTextTab;
        // The window's commands clear the picture of the main window's status panel.
        std::function<void()> clearStatusPicture;
        // The session ended with QUIT: the letter view's data read again, the folder tree focused
        // with its first node selected.
        std::function<void()> showFirstFolder;
        // Whether the POP3 window is open now (for the socket events); set by the run.
        std::function<void(bool open)> windowOpen;
    };

    MailReceiveRun(Perivo &perivo, Winsock &Winsock1);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // Milliseconds without a byte from the server before a wait of the window fails.
    void setReplyTimeout(int ms) { m_replyTimeoutMs = ms; }

    // The account's values at position item (1-based); false when there is no such row.
    bool AccountAt(int item, Pop3Account &out) const;
    // Opens the POP3 window for the account at position item (the named window
    // "frmHeaderList" over a session of the account) and waits until it has closed. False when
    // the receive stopped on a full disk.
    bool OpenAccountMailbox(int item);
    // The toolbar's "Get": every account in turn, each window after the last one closed.
    void GetAll();
    // The 1-based position of the last account whose address is strEmail (exact), 0 for none.
    qint16 GetAccountNumber(const QString &strEmail) const;

private:
    void call(const std::function<void()> &f) const { if (f) f(); }

    Perivo &m_perivo;
    Winsock &m_sock;
    Hooks m_hooks;
    int m_replyTimeoutMs = 60000;
};
