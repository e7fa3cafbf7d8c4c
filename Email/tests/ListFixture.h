/*
 * Stores letters through the mail library and then works the main window by calling the handlers a
 * user's events would reach. A test calls store first, then openWindow, moves about with
 * selectFolder and click, and reads the outcome with column or keyOnView. Both movers set the
 * selection before calling the handler, so the handler finds the new node or item already
 * selected.
 */
#pragma once
// The main window offscreen over an Email.mdb whose letters the library stored from raw
// messages, with helpers to choose a folder and read the letter list.

#include "Email/MDIForm1.h"
#include "Email/frmFolders.h"
#include "Email/frmList.h"
#include "Email/frmText.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Jet/DataControl.h"

#include <memory>

class ListFixture : public MailDb {
protected:
    // A letter stored by the library from its raw text, received on day of January 2024.
    qint32 store(const QByteArray &raw, const char *folder, int day)
    {
        mailHeader h;
        p.GetSubItems(raw, h);
        // h carries the parsed message from GetSubItems to StoreLetter; the key returned
        // identifies the letter in later queries.
        const qint32 key = p.StoreLetter(h, QLatin1String(folder), qint32(raw.size()));
        // Fixed dates keep the list's order independent of when the test runs. The first arg fills
        // both %1 and the second %2; the month comes first, so day 2 gives #1/2/2024#.
        exec({QStringLiteral("UPDATE Letters SET DateReceived=#1/%1/2024#, DateWrote=#1/%1/2024# WHERE [key]=%2")
                  .arg(day)
                  .arg(key)});
        return key;
    }

    static QByteArray plain(const char *subject, const char *from = "Ann <ann@example.org>")
    {
        return QByteArray("From: ") + from + "\r\nTo: me@example.org\r\nSubject: " + subject +
               "\r\nContent-Type: text/plain; charset=windows-1251\r\n\r\nText\r\n";
    }

    static QByteArray withAttachment(const char *subject)
    {
        // The HTML part gives the virus check something to examine, and a.bin gives the letter its
        // attachment.
        return QByteArray("From: bob@example.org\r\nTo: me@example.org\r\nSubject: ") + subject +
               "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
               "--b1\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>Hi</p>\r\n"
               "--b1\r\nContent-Type: application/octet-stream; name=\"a.bin\"\r\n"
               "Content-Disposition: attachment; filename=\"a.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
               "AAEC\r\n--b1--\r\n";
    }

    void openWindow()
    {
        form = std::make_unique<Email::MDIForm1>();
        form->runLoad();
        form->setProjectButtons();
        form->prepareFilter();
        form->Form_Activate();
        // Comes last, so that letters already filed in projects are listed too.
        form->tbPrj_ButtonClick(QStringLiteral("AllMsg"));
    }

    void selectFolder(const QString &image)
    {
        // The argument is the node's key in the tree, such as Inbox or RecycleBin.
        Forms::Node *n = form->TreeView1->Nodes().Item(image);
        form->TreeView1->setSelectedItem(n);
        form->NodeClick(n);
    }

    void click(int index)
    {
        Forms::ListItem *it = form->ListView1->ListItems().Item(index);
        form->ListView1->setSelectedItem(it);
        form->ItemClick(it);
    }

    QStringList column(int col) const
    {
        QStringList out;
        for (int i = 1; i <= form->ListView1->ListItems().Count(); ++i) {
            Forms::ListItem *it = form->ListView1->ListItems().Item(i);
            // Columns count from 1 but the item's text is the first, so column 2 is SubItems(1).
            out << (col == 1 ? it->Text() : it->SubItems(col - 1));
        }
        return out;
    }

    // The key of the record the letter view stands on, 0 without one.
    qint32 keyOnView() const
    {
        // Validity and openness are tested before the position, which is read from an open
        // recordset; a negative position means no current record.
        Dao::Recordset &rs = form->Text->Data1->recordset();
        if (!rs.isValid() || !rs.isOpen() || rs.AbsolutePosition() < 0)
            return 0;
        return p.NullConvLng(rs.value(QStringLiteral("key")));
    }

    // Null until openWindow or a derived fixture creates the window; the helpers use it unchecked.
    std::unique_ptr<Email::MDIForm1> form;
};
