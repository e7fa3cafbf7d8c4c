#pragma once
// frmInputbox2: the name, comments and icon of a new or renamed object, and on request the
// application that opens it. A fresh window serves each request of the box layer's
// "InputNameAndComments" (NameAndComments.h).

#include "Platform/Forms/Form.h"
#include "Tovrel/dialogs/NameAndComments.h"

#include <QPixmap>
#include <functional>

namespace Forms {
class CommandButton;
class Label;
class PictureBox;
class TextBox;
} // namespace Forms

namespace Dialogs {

class frmInputbox2 : public Forms::Form {
    Q_OBJECT
public:
    // The picture of a caller's picture key (a null picture when there is none).
    using Pictures = std::function<QPixmap(const QString &key)>;

    explicit frmInputbox2(const NameAndCommentsRequest &request, const Pictures &pictures = {},
                          QWidget *owner = nullptr);

    // Shows the window modally over owner and gives the answer of the box layer.
    static QVariantMap ask(const QVariantMap &arguments, const Pictures &pictures = {}, QWidget *owner = nullptr);
    // Registers "InputNameAndComments" with the box layer.
    static void registerWindow(Pictures pictures = {});

    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    // The icon picker: a chosen icon file replaces the icon shown.
    void Picture1_Click();
    // The application that opens the object.
    void cmdProp_Click();
    NameAndCommentsOutcome outcome() const;

    bool OKFlag = false;
    bool CancelFlag = false;
    QString IcFile;
    qint32 IconIndex = 0;

    Forms::Label *lblName = nullptr;
    Forms::TextBox *txtName = nullptr;
    Forms::Label *lblComments = nullptr;
    Forms::TextBox *txtComments = nullptr;
    Forms::PictureBox *Picture1 = nullptr;
    Forms::CommandButton *cmdProp = nullptr;
    Forms::CommandButton *cmdOK = nullptr;
    Forms::CommandButton *cmdCancel = nullptr;

private:
    void showIcon();
    QString m_application;
};

} // namespace Dialogs
