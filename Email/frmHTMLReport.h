#pragma once
// The report viewer "Отчёт о последней Сортировке": an HTML file in the locked-down HTML view,
// "Закрыть", the link under the mouse in the status bar, and for documents other than the sort
// report a context menu that shows the file again under one of the five Cyrillic code pages.
// One viewer at a time, modeless over the window active when it opens; a second opening loads
// the file afresh into it. The start-up registers it as the named window "frmHTMLReport"
// (in: FileName, a Windows path; isSortReport; Owner, a QWidget *, else the active window). A file that cannot be read opens nothing and
// says so.

#include "Platform/Forms/Form.h"

#include <QByteArray>
#include <QVariantMap>

#include <memory>

class Perivo;

namespace Forms {
class CommandButton;
class Menu;
class PictureBox;
class StatusBar;
} // namespace Forms

namespace Html {
class HtmlView;
}

namespace Email {

class frmHTMLReport : public Forms::Form {
    Q_OBJECT
public:
    static constexpr const char *kName = "frmHTMLReport";

    explicit frmHTMLReport(QWidget *owner = nullptr);
    ~frmHTMLReport() override;

    // No context menu while true.
    bool isSortReport = false;
    // The code page (MailCodePage::Code) the document is shown under; 0: as the file declares.
    int CP = 0;

    Html::HtmlView *DHTMLEdit1 = nullptr;
    Forms::CommandButton *cmdOK = nullptr;
    Forms::PictureBox *Picture1 = nullptr;
    Forms::StatusBar *StatusBar1 = nullptr;
    Forms::Menu *mnuPop = nullptr;
    Forms::Menu *mnuPopCP = nullptr;
    // mnuPopCPWin, mnuPopCPKoi, mnuPopCPIso, mnuPopCPDos, mnuPopCPUTF8 in menu order.
    Forms::Menu *mnuPopCPItem[5] = {};

    // Shows the file (native path); false, nothing shown, when it cannot be read.
    bool LoadReport(const QString &nativePath);
    // Marks the item of CP alone.
    void CheckCPmenu();
    // The document shown again under code page chosen; returns the code page now in effect.
    int SetReportCodePage(int current, int chosen);
    void mnuPopCP_Click(int code);
    void cmdOK_Click();
    void DHTMLEdit1_oncontextmenu(const QPoint &pos);
    void DHTMLEdit1_onkeyup(int &keyCode);
    void Form_Resize();

    // The open viewer, nullptr when none.
    static frmHTMLReport *openViewer();
    // Registers the named window with the box layer.
    static void registerDialog();

private:
    std::unique_ptr<Perivo> m_perivo;
    QByteArray m_bytes;  // the file as read when opened
};

} // namespace Email
