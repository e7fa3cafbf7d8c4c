#pragma once
// The mail folder chooser "Выбор почтовой папки" of a letter read from a file: the folder the
// letter is stored in and where it is sorted to (a project folder, a pack, or unsorted). The
// import asks for it by name ("frmSelectMailFolder": in txtReceiver, txtSender, txtSubject,
// txtDate, Option 1..4; out dlgCancel, MailFolder, txtPathPack, PackTag, txtReceiver).

#include "Platform/Forms/Form.h"

#include <QVariantMap>

namespace Forms {
class CommandButton;
class Frame;
class ImageCombo;
class ImageList;
class OptionButton;
class PictureBox;
class MultiLineText;
class TextBox;
}

namespace Email {

class MDIForm1;

class frmSelectMailFolder : public Forms::Form {
    Q_OBJECT
public:
    explicit frmSelectMailFolder(MDIForm1 &main, QWidget *owner = nullptr);

    bool dlgCancel = false;
    QString MailFolder;

    Forms::OptionButton *Option1[5] = {};  // 1..4
    Forms::PictureBox *picMF[5] = {};
    Forms::ImageCombo *Combo1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr;
    Forms::MultiLineText *txtPathPack = nullptr;  // Tag: the pack number as text
    Forms::CommandButton *cmdSelect = nullptr;
    Forms::TextBox *txtSender = nullptr, *txtReceiver = nullptr, *txtSubject = nullptr, *txtDate = nullptr;
    Forms::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

    void Form_Load();
    void Option1_Click(int index);
    void Combo1_Click();
    void cmdSelect_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The import's arguments in, the choice out.
    void take(const QVariantMap &arguments);
    QVariantMap answer() const;

    // Registers the named dialog with the box layer; the window then borrows main's pictures
    // and project box.
    static void registerWindow(MDIForm1 &main);

private:
    MDIForm1 &m_main;
};

} // namespace Email
