#pragma once
// The letter preview below the two panels: the letter last selected in the active panel, its
// text, its HTML body in the safe HTML view, its stored parts, the projects and packs that hold
// it, each on a tab; the code-page menus of the text and of the HTML, the online button and
// help. The panels' selection fills it; it hands the focus and the keys meant for the lists
// back to the active panel.

#include "Platform/Forms/Form.h"

#include <QPointer>

class QPlainTextEdit;
namespace Forms {
class CommandButton;
class ImageList;
class ListView;
class PopupMenu;
class SSTab;
}
namespace Html {
class HtmlView;
struct ViewEvent;
}
namespace PerivoWindows {
class LetterProjects;
}

namespace Sorvik {

class MDIForm1;

class frmView : public Forms::Form {
    Q_OBJECT
public:
    explicit frmView(MDIForm1 &main, QWidget *parent);
    ~frmView() override;

    // The charset name of the HTML on view.
    QString CP = QStringLiteral("Windows-1251");

    // Shows the view of the current tab and gives the focus to the active panel.
    void SSTab1_Click(int PreviousTab);
    void UncheckTextCP();
    void cmdHelp_Click();
    void GetConnectionStatus();
    // The text's code page: a code of Recode, 0 when no item is checked.
    int GetTextCP() const;
    // The code-page items of the two menus, by the key of LetterView's table ("win", "koi"...).
    void htmlCodePage(const QString &key);
    void textCodePage(const QString &key);

    // The HTML view's events.
    void DHTMLEdit1_onclick(const Html::ViewEvent &event);
    void DHTMLEdit1_oncontextmenu();
    void DHTMLEdit1_onkeydown(int &keyCode, int shift);
    void DHTMLEdit1_onkeyup(int &keyCode, int shift);
    void DHTMLEdit1_DocumentComplete();
    void cmdConnect_Click();

    Forms::SSTab *SSTab1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    Html::HtmlView *DHTMLEdit1 = nullptr;
    Forms::ListView *lvwAttach = nullptr;
    Forms::ImageList *ImageList2 = nullptr;  // the part list's, "Any_File" first
    Forms::ImageList *ImageList3 = nullptr;  // "Disconnect", "Connect"
    Forms::CommandButton *cmdConnect = nullptr;
    Forms::CommandButton *cmdHelp = nullptr;
    Forms::PopupMenu *mnuPopDHTML = nullptr;
    Forms::PopupMenu *mnuPopText = nullptr;
    // LvwPrj, tbPrj, LvwPacks and tbPacks: the projects and packs of the letter on view, whose
    // toolbars change them in the mail database.
    PerivoWindows::LetterProjects *Projects = nullptr;
    // The key of the connection picture shown.
    QString connectionImage() const { return m_connection; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void layoutWindow();
    MDIForm1 &m_main;
    QWidget *m_pages[5] = {};
    QString m_connection;
};

} // namespace Sorvik
