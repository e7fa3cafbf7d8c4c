#pragma once
// The pack chooser "Выбор Пачки": the packs of a selection, newest first, with the pack
// commands (properties, new pack, disband, recycle bin, delete); answers the named dialog
// "frmSelectPack" that Perivo::SelectPack2 opens.

#include "Perivo/Perivo.h"
#include "Perivo/windows/FormsPackList.h"
#include "Platform/Forms/Form.h"
#include "Platform/Jet/DataControl.h"

#include <QVariantMap>

namespace Forms {
class CommandButton;
class ImageList;
class ListView;
class PictureBox;
class Toolbar;
} // namespace Forms

namespace PerivoWindows {

class frmSelectPack : public Forms::Form {
    Q_OBJECT
public:
    explicit frmSelectPack(QWidget *owner = nullptr);
    ~frmSelectPack() override;

    QString rProject;
    bool InsArcPrj = false;
    int prjFiltr = CurPrj;
    // True after "OK", false after "Отмена", Esc or the close box.
    bool Request = false;

    Forms::ListView *ListView1 = nullptr;
    Forms::PictureBox *Picture1 = nullptr;
    Forms::Toolbar *Toolbar1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr;
    Forms::CommandButton *cmdOK = nullptr;
    Forms::CommandButton *cmdCancel = nullptr;
    Dao::DataControl DataPacks;  // the packs of the selection
    Dao::DataControl DataTb1;    // the letters of the selected pack
    Dao::DataControl DataRules;
    Dao::DataControl DataAttach;

    // Fills the window for an opening (arguments of the named dialog: PackNumber, rProject,
    // InsArcPrj, prjFiltr, ShowCancelButton, and StatusBar1, the opener's Perivo::StatusText,
    // which gets "Всего пачек: n" as the list fills). Database errors raise.
    void open(const QVariantMap &arguments);
    // The opener's answer once the window has closed: Request, and with a chosen pack its
    // PackNumber and PackName; Count, the number of packs offered.
    QVariantMap answer();

    // The selected item's pack row made current, its letters in DataTb1.
    void ListView1_ItemClick();
    void Toolbar1_ButtonClick(const QString &key);
    void Form_KeyUp(int KeyCode, int Shift);
    void Form_Resize();

    // Registers the named dialog "frmSelectPack".
    static void registerWindow();

private:
    void refill();
    void renumber();
    void removeSelected();
    Perivo m_perivo;
    FormsPackList m_list;
    int m_offered = 0;
};

} // namespace PerivoWindows
