#pragma once
// The letter manager's main window "Сорвик": the operations and filter toolbars above, the two
// panels side by side in the upper two thirds, the letter preview below them and the status
// bar. The filter both panels obey lives here and lasts one run.

#include "Platform/Forms/Form.h"

#include <QVector>

#include <memory>

class Perivo;
namespace Forms {
class Button;
class ImageList;
class Label;
class PictureBox;
class StatusBar;
class Toolbar;
}

namespace Sorvik {

class Form1;
class frmView;

class MDIForm1 : public Forms::Form {
    Q_OBJECT
public:
    // standAlone: the program was started on its own; its load then lists both panels.
    explicit MDIForm1(bool standAlone, QWidget *owner = nullptr);
    ~MDIForm1() override;

    bool themed = false;
    bool StandAlone = false;

    // The filter: per check button of Toolbar2 (1..8), 1 shown, 0 hidden.
    QVector<int> tbFilter;
    // The filter value of a button key ("Folder", "Del"...); 0 for an unknown key.
    int filterOf(const QString &key) const;
    void tbFInit();
    void tb2Refresh();
    // The width of the visible buttons of Toolbar1, separators included, in whole twips.
    qint32 GetTb1Width() const;

    // The mail library the panels list through.
    Perivo &perivo() const { return *m_perivo; }

    // The panel of side (0 left, 1 right) when same, else the panel of the other side (the
    // left one for any side but 0); nullptr when there is none.
    Form1 *GetPanel(int side, bool same) const;
    // The active panel's side, as the preview's tag holds it.
    int activeSide() const;

    void Toolbar1_ButtonClick(const QString &key);
    void Toolbar2_ButtonClick(int index);
    // The first panel of the status bar.
    void setStatus(const QString &text);
    QString statusText() const;
    // F11: a normal window maximised, a maximised one normal; a minimised one stays.
    void toggleMaximized();
    // A project folder moved or renamed elsewhere (the shell): a panel on the old key or below
    // it (in the old tree) moves to the new key and is listed again. True when one moved.
    bool followFolderMove(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2);

    Form1 *frmLeft = nullptr;
    Form1 *frmRight = nullptr;
    Form1 *CurFrm = nullptr;
    frmView *View = nullptr;

    Forms::PictureBox *Picture1 = nullptr;
    Forms::PictureBox *Picture2 = nullptr;
    Forms::Label *lblOp = nullptr;
    Forms::Label *lblFiltr = nullptr;
    Forms::Toolbar *Toolbar1 = nullptr;
    Forms::Toolbar *Toolbar2 = nullptr;
    Forms::StatusBar *StatusBar1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr;
    Forms::ImageList *ImageList2 = nullptr;

private:
    void buildControls();
    void loadWindow();
    void resizeWindow();
    QSize m_minimum;
    std::unique_ptr<Perivo> m_perivo;
};

} // namespace Sorvik
