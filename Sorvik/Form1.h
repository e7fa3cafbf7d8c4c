#pragma once
// A panel of the letter manager: one place of the mail database (the list of roots with the
// letters of no project, a project folder, or an open pack) in a list with a title strip.

#include "Platform/Forms/Form.h"

namespace Forms {
class Image;
class Label;
class ListView;
}

namespace Sorvik {

class MDIForm1;

class Form1 : public Forms::Form {
    Q_OBJECT
public:
    Form1(MDIForm1 &main, int side, QWidget *parent);
    ~Form1() override;

    // The place: side 0 left, 1 right; the root it lies under (mmDialog::RootType); the project
    // key of its folder (empty at the list of roots); the open pack (0 none).
    int mySide = 0;
    int tRoot = 0;
    QString rProject;
    qint32 PackNumber = 0;
    bool fNoResize = false;

    // Lists the place again under the shared filter.
    void Navigate();
    // Selects the item with this text and icon key alone and brings it into view.
    void SelectItem(const QString &text, const QString &iconKey);
    // The operations toolbar's button pressed while this panel is active.
    void Toolbar1_ButtonClick(const QString &key);

    Forms::ListView *ListView1 = nullptr;
    Forms::Label *lblTitle = nullptr;

private:
    MDIForm1 &m_main;
};

} // namespace Sorvik
