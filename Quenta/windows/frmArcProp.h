#pragma once
// The archiver settings window "Свойства Архиваторов": four tabs (" Zip", " Rar", " Arj",
// " Cab") of nine boxes over frmArcPropState; OK writes every value, "Отмена" nothing.

#include "Platform/Forms/Form.h"
#include "Quenta/frmArcPropState.h"

#include <array>

namespace Forms {
class CommandButton;
class Label;
class SSTab;
class TextBox;
}

namespace Quenta {

class frmArcProp : public Forms::Form {
public:
    static const QString kName;  // "frmArcProp"

    explicit frmArcProp(QWidget *owner = nullptr);
    // The modal dialog (box-layer answer; Result 1 after OK, -1 otherwise).
    static QVariantMap run(const QVariantMap &arguments);
    static frmArcProp *current();

    frmArcPropState &state() { return m_state; }
    void refresh();

    // The nine boxes of tab i, by the names of the state's fields.
    struct TabControls {
        Forms::TextBox *txtPackPath, *txtKeyPack, *txtSFXKey, *txtDelKey, *txtPackDelim;
        Forms::TextBox *txtUnpackPath, *txtKeyUnpack, *txtKeyUnpack2, *txtUnpackDelim;
        Forms::CommandButton *cmdDefault, *cmdWinRar, *BrowswePack, *BrowseUnpack;
        Forms::Label *Picture1, *Picture2;
        Forms::Label *lblNoPacker;  // shown while the tab has no packer
    };
    const TabControls &tab(int i) const { return m_tabs[size_t(i)]; }
    Forms::SSTab *SSTab1() const { return m_tab; }
    Forms::CommandButton *cmdOK() const { return m_ok; }
    Forms::CommandButton *Command1() const { return m_cancel; }
    bool OK = false;

private:
    // With a visual style: the tabs and each tab's buttons in the themed drawing.
    void drawThemed();
    void readBack(int i);
    void browse(int i, bool pack);

    frmArcPropState m_state;
    bool m_sync = false;
    Forms::SSTab *m_tab;
    std::array<TabControls, 4> m_tabs{};
    Forms::CommandButton *m_ok;
    Forms::CommandButton *m_cancel;
};

} // namespace Quenta
