#pragma once
// The package window: the step list, the add, delete, move, run, stop and save buttons, the
// comments, the switch between the packages of the folder, the menus, and the in-place cell
// editor. It shows a PackageEditor and forwards every event to it.

#include "Tovrel/projects/PackageEditor.h"

#include "Platform/Forms/Form.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/MultiLineText.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/UpDown.h"

#include <memory>
#include <vector>

class Mirvane;

namespace Pkg {

// Where the in-place editor goes: the column under a point and the box over a cell (twips).
struct CellGeometry {
    double rowLeft = 0;            // where the name cell of the row begins
    std::vector<double> widths;    // widths of columns 1 to 9
    double rowHeight = 240;
    double firstTop = 0;           // top of the first row
    double listWidth = 0;
    double imageWidthTwips = 0;    // the row icon's width
    // The column (1 to 8) under x, 0 for none.
    int columnAt(double x) const;
    // The editor's top and height for the row under y.
    void rowBox(double y, double &top, double &height) const;
    // The editor's left and width over column n.
    void cellBox(int n, double &left, double &width) const;
};


class frmPackage : public Forms::Form {
    Q_OBJECT
public:
    explicit frmPackage(QWidget *owner = nullptr);
    ~frmPackage() override;

    PackageEditor &editor() { return m_editor; }

    Forms::ListView *ListView1;
    // The cell editor: several lines (line breaks are kept in the comments column).
    Forms::MultiLineText *txtCorr;
    Forms::Frame *FrameAdd;
    Forms::CommandButton *cmdExe;
    Forms::CommandButton *cmdStop;
    Forms::CommandButton *cmdDel;
    Forms::CommandButton *cmdUp;
    Forms::CommandButton *cmdDown;
    Forms::CommandButton *cmdSave;
    Forms::PictureBox *Picture2;
    Forms::Label *lblAbout;
    Forms::Label *lblN;
    Forms::Label *lblNumber;
    Forms::UpDown *UpDown1;
    Forms::MultiLineText *txtComments;
    Forms::ImageList *ImageList1;
    // The pictures of the menus and of the step list's popup menu, by key.
    Forms::ImageList *ImageList2;
    Forms::PopMenu *PopMenu1;
    Forms::CommandButton *cmdAdd(int i) const { return Controls<Forms::CommandButton>(QStringLiteral("cmdAdd"), i); }
    Forms::Menu *menu(const QString &name, int index = -1) const { return Menus(name, index); }

    // The edit point (twips in the list) that the in-place editor uses.
    double ClickX = 0;
    double ClickY = 0;
    // The geometry of the list as the in-place editor sees it now.
    CellGeometry geometry() const;
    // Label edit: opens the in-place editor on the cell under the edit point.
    void ListView1_BeforeLabelEdit(int &Cancel);
    void txtCorr_LostFocus();
    // The rename command: edits the selected step's name and waits until the editor closes.
    void mnuEditRename_Click();
    // The step properties dialog while it is open (tests drive it).

    // The thirteen built-in pictures of the steps.
    static QPixmap stepPicture(const QString &key);

private:
    // The window's parts, built and wired in this order by the constructor.
    void buildList();
    void buildAddFrame();
    void buildButtons();
    void buildAbout();
    void buildMenus();
    void wireButtons();
    void wireList();
    void wireEditor();
    void wireForm();
    // The menus' pictures (MenuIcons), and the maximise item's caption and picture by the state.
    void MenuIcons();
    void MaxMenuCaption();
    // The themed look of the buttons, the up-down and the list, once a load.
    void themedLoad();
    // Pictures of the product's icon library in place of the built-in ones where it has them.
    void LoadLibraryIcons();
    void releaseListDraw();
    void syncList();
    void syncHeaders();
    void syncMenu();
    void Form_Resize();
    void showItemProp(bool isNew);

    PackageEditor m_editor;
    double m_minWidth = 0;
    double m_minHeight = 0;
    bool m_syncing = false;
    bool m_iconsLoaded = false;
    // The step list's registration for drawing with 32-bit icons, while themed.
    std::unique_ptr<Mirvane> m_listDraw;
    int m_openItems = 0;
};

} // namespace Pkg
