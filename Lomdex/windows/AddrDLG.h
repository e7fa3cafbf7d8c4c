#pragma once
// The person list of a window with its data controls and its project filter toolbar: which
// persons the list shows (all, those in no project, those of one project of either tree), the
// list filled from them, the data controls kept on the person selected, and the switch between
// the tree of projects and the archive of finished projects. Errors go to the calling window.

#include <QImage>
#include <QString>

namespace Dao {
class DataControl;
}
namespace Forms {
class Button;
class ComboBox;
class ImageList;
class ListItem;
class ListView;
class Menu;
class TextBox;
class Toolbar;
}

class AddrDLG {
public:
    Dao::DataControl *DataPersonal = nullptr;      // the list's source; current = the selected person
    Dao::DataControl *DataPersonalFull = nullptr;  // all persons, on the selected one
    Dao::DataControl *DataProjects = nullptr;
    Dao::DataControl *DataEmail = nullptr;
    Dao::DataControl *DataPhoto = nullptr;
    Forms::TextBox *txtPrj = nullptr;
    Forms::ListView *LvwUser = nullptr;
    Forms::ListView *LvwProjects = nullptr;   // optional
    Forms::ComboBox *cmbSelectFullName = nullptr;  // optional
    bool CancelEdit = false;
    Forms::Toolbar *tbPrj = nullptr;
    Forms::Menu *mnuPopArc = nullptr;  // optional
    bool ExtractPhoto = false;
    // The scratch picture of the thumbnails and the current person's newest photo.
    QImage *ScaledPhoto = nullptr;
    QImage *picPhoto = nullptr;
    // Where the list's thumbnails go (the large-icon list of LvwUser in the photo view).
    Forms::ImageList *Thumbnails = nullptr;
    QString rProject;
    bool InsArcPrj = false;
    QString AppPath;

    void DbInit(bool AllPersons);
    void ReFill();
    void tbPrj_ButtonClick(Forms::Button *Button);
    void tbPrj_ButtonClick(const QString &key);
    // A filter button clicked releases the other two filter buttons (before the click runs).
    void ReleaseOtherFilters(const QString &key);
    void FillLvwProjects();
    void LvwUser_ItemClick(Forms::ListItem *Item);
    bool IsInsArcPrj() const;
    void Restore_tbPrj();
    void DataPersFullReset();

private:
    void press(const char *key, bool pressed);
    void listProject();
    void browse();
    void switchTree();
};
