#pragma once
// The option picker's window: a prompt, one option button (with an optional picture) per
// action, "OK" and "Отмена". It never closes itself: a close request is refused and cuts the
// window back to its first option row, which stays shown; OK and Отмена only hide it.

#include "Platform/Forms/Form.h"

namespace Forms {
class CommandButton;
class Label;
class OptionButton;
class PictureBox;
}

class frmSelectOption : public Forms::Form {
public:
    static const QString kName;  // "frmSelectOption", the box-layer name of the window

    explicit frmSelectOption(QWidget *owner = nullptr);

    // Registers the window with the box layer (once per process): the answer of a modal show.
    static void registerWindow();

    Forms::Label *lblPrompt() const { return m_prompt; }
    Forms::CommandButton *cmdOK() const { return m_ok; }
    Forms::CommandButton *cmdCancel() const { return m_cancel; }
    // Option n (1-based) and its picture; nullptr beyond the loaded ones.
    Forms::OptionButton *Options(int n) const;
    Forms::PictureBox *Image1(int n) const;
    Forms::OptionButton *loadOption(int n);
    Forms::PictureBox *loadImage(int n);
    int loadedOptions() const;
    // Removes the option buttons and pictures from the last down to the second.
    void cutBack();

    bool Cancel = true;
    qint32 OptionNumber = 0;

private:
    Forms::Label *m_prompt;
    Forms::CommandButton *m_ok;
    Forms::CommandButton *m_cancel;
};
