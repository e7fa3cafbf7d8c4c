#pragma once
// The letter preview below the two panels: the letter of the active panel's selection, its
// parts, projects and packs on tabs.

#include "Platform/Forms/Form.h"

namespace Forms {
class SSTab;
}

namespace Sorvik {

class frmView : public Forms::Form {
    Q_OBJECT
public:
    explicit frmView(QWidget *parent);
    ~frmView() override;

    Forms::SSTab *SSTab1 = nullptr;
};

} // namespace Sorvik
