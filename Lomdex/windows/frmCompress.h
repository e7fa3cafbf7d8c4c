#pragma once
// The small topmost window that shows the steps of the address book's compaction.

#include "Platform/Forms/Form.h"

namespace Forms {
class Animation;
class Label;
}

class frmCompress : public Forms::Form {
    Q_OBJECT
public:
    explicit frmCompress(QWidget *owner = nullptr);
    Forms::Animation *Animation1 = nullptr;
    Forms::Label *Label1 = nullptr;

    // The compaction's step caption: the window shown with it, or closed by an empty text.
    static void step(const QString &caption);
};
