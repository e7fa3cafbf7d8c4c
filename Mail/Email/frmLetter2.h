#pragma once
// The stored-letter viewer "Просмотр письма": one instance for the program, showing the letter
// on view of its list (sender, recipients, subject, date, text) with steps to the previous and
// next letter of the list it built when it loaded.

#include "Mail/Email/LetterViewerLogic.h"
#include "Platform/Forms/Form.h"

class Perivo;
class QPlainTextEdit;

namespace Forms {
class CommandButton;
class Label;
}

namespace Email {

class frmLetter2 : public Forms::Form {
    Q_OBJECT
public:
    explicit frmLetter2(Perivo &perivo, QWidget *owner = nullptr);
    // The program's one viewer, made on first use.
    static frmLetter2 &instance(Perivo &perivo, QWidget *owner = nullptr);
    // Closes the viewer when it is open (the main window's close, before its database goes).
    static void closeInstance();

    LetterViewer::Viewer viewer;
    void showCurrent();

    Forms::Label *lblFrom = nullptr, *lblTo = nullptr, *lblSubject = nullptr, *lblDate = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    Forms::CommandButton *cmdPrev = nullptr, *cmdNext = nullptr;

private:
    Perivo &m_perivo;
};

} // namespace Email
