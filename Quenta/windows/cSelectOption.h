#pragma once
// cSelectOption: asks the user to choose one of a few actions (the option picker). Set the
// image list, title and prompt, AddOption in order, Show, then read Cancel and Value.

#include <QPointer>
#include <QString>
#include <memory>

class QWidget;
class frmSelectOption;
namespace Forms {
class ImageList;
}

class cSelectOption {
public:
    cSelectOption();
    ~cSelectOption();
    cSelectOption(const cSelectOption &) = delete;
    cSelectOption &operator=(const cSelectOption &) = delete;

    // The implicit instance of the process (a global class).
    static cSelectOption &global();

    QPointer<Forms::ImageList> Imagelist;
    qint32 OptionsCount = 0;
    // Before Show: the option selected at first; after it: the choice, 0 after a cancel.
    qint32 Value = 1;
    bool Cancel = true;
    // 0: at Left and Top; 1: centred on the owner's size.
    qint16 StartUpPosition = 0;
    QString Title;
    QString Prompt;

    // Icon: key or index of an image of Imagelist; empty for none.
    void AddOption(const QString &Caption, const QString &Icon = {});
    // Modality 0 shows modeless and waits while the window is visible; 1 modal.
    void Show(qint16 Modality = 0, QWidget *Form1 = nullptr, float Left = 0, float Top = 0);

    // The window (created on first use).
    frmSelectOption *window();

private:
    std::unique_ptr<frmSelectOption> m_form;
    bool m_hasImages = false;
};
