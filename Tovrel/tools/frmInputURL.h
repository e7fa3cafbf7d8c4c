#pragma once
// The address dialog shared by "Ввод Адреса" and "Загрузить файл из Интернета": the address,
// and for a download the name to save under and where (the view window's folder, the right
// panel's, another folder). Shown through the box layer as the named dialog "frmInputURL";
// it keeps the last address for its next showing.

#include "Platform/Forms/Form.h"

#include <QVariantMap>

namespace Forms {
class CommandButton;
class Label;
class OptionButton;
class TextBox;
} // namespace Forms

class frmInputURL : public Forms::Form {
    Q_OBJECT
public:
    static const QString kName;
    explicit frmInputURL(QWidget *owner = nullptr);

    // "mode": "address", "download" or "savePage"; "URL" the address shown; for a download "optSave" (0, 1, 2),
    // "rightEnabled", "viewFolder", "rightFolder"; for a page also "address", "caption" and
    // "LocalName".
    void build(const QVariantMap &args);
    // "URL" ("" after Отмена), "LocalName", "LocalPath", "optSave".
    QVariantMap answer() const;
    static QVariantMap ask(const QVariantMap &args);
    // The address the next showing starts with (a link the browser hands to the download).
    static QString URL();
    static void setURL(const QString &address);
    static void registerDialog();

    Forms::Label *Label2;
    Forms::TextBox *Text2;
    Forms::Label *lblName;
    Forms::TextBox *txtLocalName;
    Forms::OptionButton *optSave[3];
    Forms::TextBox *txtFolder;
    Forms::CommandButton *cmdOK;
    Forms::CommandButton *cmdCancel;

private:
    bool m_ok = false;
    bool m_download = false;
    QString m_viewFolder, m_rightFolder;
};
