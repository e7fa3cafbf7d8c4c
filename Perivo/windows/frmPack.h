#pragma once
// The pack window "Просмотр Пачки": one pack of a selection as a single HTML report of all its
// letters, the navigator over the selection's packs in the status bar, the code-page commands
// and the HTML source of the report, reply to the last received letter, save, print, the pack's
// properties, and the projects that hold the pack. Answers the named dialog "frmPack" that
// Perivo::LoadPack opens (in UseInternalData, PackNumber, rProject, prjFiltr, InsArcPrj,
// ShowDeleted, Mode); with PrintMode the window prints the pack unshown.

#include "Perivo/Perivo.h"
#include "Perivo/windows/frmPackProjects.h"
#include "Platform/Forms/Form.h"
#include "Platform/Jet/DataControl.h"

#include <QVariantMap>

namespace Forms {
class DataBar;
class ImageList;
class ListView;
class Menu;
class PictureBox;
class SSTab;
class StatusBar;
class Toolbar;
} // namespace Forms

namespace Html {
class HtmlView;
}

namespace PerivoWindows {

class frmPack : public Forms::Form {
    Q_OBJECT
public:
    explicit frmPack(QWidget *owner = nullptr);
    ~frmPack() override;

    qint32 PackNumber = 0;
    bool UseInternalData = true;
    bool isActivated = false;
    QString rProject;
    int prjFiltr = CurPrj;
    bool InsArcPrj = false;
    bool ShowDeleted = false;
    // A report document has finished loading.
    bool DC = false;

    Forms::PictureBox *Picture1 = nullptr;
    Forms::Toolbar *Toolbar1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr;
    Forms::SSTab *SSTab1 = nullptr;
    Html::HtmlView *DHTMLEdit1 = nullptr;
    Forms::ListView *LvwPrj = nullptr;
    Forms::Toolbar *tbPrj = nullptr;
    Forms::StatusBar *StatusBar1 = nullptr;
    Forms::DataBar *Data3Bar = nullptr;
    Forms::Menu *mnuPopDHTML = nullptr;
    Dao::DataControl Data3;  // the packs of the selection
    Dao::DataControl Data1;  // the letters of the current pack; property "Tag": the HTML body's row
    Dao::DataControl Data2;  // the parts of Data1's current letter

    // Sets the public values for an opening (the named dialog's arguments).
    void open(const QVariantMap &arguments);
    // The first activation: the selection loaded and the pack PackNumber shown.
    void Form_Activate();
    void Toolbar1_ButtonClick(const QString &key);
    void tbPrj_ButtonClick(const QString &key);
    // The code-page items: "Windows-1251", "КОИ-8", "ISO-8859-5", "DOS-861", "UTF-8".
    void codePageChosen(const QString &item);
    QString viewCharset() const { return m_viewCharset; }
    // "Просмотр HTML кода": the report's HTML in the long-text window, edited back in.
    void showHtmlSource();
    void SSTab1_Click();

    // Registers the named dialog "frmPack".
    static void registerWindow();

private:
    void packChange();
    void tabLayout();
    void layoutControls();
    void replyToLastLetter();
    void printReport();
    void setReport(const QString &html);

    Perivo m_perivo;
    PackProjectList *m_prj = nullptr;
    QString m_viewCharset = QStringLiteral("Windows-1251");
    QString m_packName;
    bool m_quiet = false;  // a pack change waits for the end of the activation
};

} // namespace PerivoWindows
