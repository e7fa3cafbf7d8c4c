#pragma once
// The splash window of the start-up: the program's title and version and, in Label2, the
// step that runs.

#include "Platform/Forms/Form.h"

namespace Forms {
class Label;
class Frame;
}

class frmSplash : public Forms::Form {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *owner = nullptr);
    Forms::Label *Label2() const { return m_label2; }
    Forms::Label *lblProductName() const { return m_product; }
    Forms::Label *lblVersion() const { return m_version; }
    // Writes a caption into the status label and repaints it.
    void setStatus(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Forms::Label *m_label2;
    Forms::Label *m_product;
    Forms::Label *m_version;
};
