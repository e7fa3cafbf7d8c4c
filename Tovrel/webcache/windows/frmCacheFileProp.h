#pragma once
// The properties window of a cached item: its address, the file of the cache that holds it, its
// size and its icon, with "OK". Asked for by name through the box layer ("frmCacheFileProp": in
// "URL", "Local", "Size", "Picture" (a QImage, none for no icon)).

#include "Platform/Forms/Form.h"

class QPlainTextEdit;

namespace Forms {
class CommandButton;
class Label;
class PictureBox;
class TextBox;
} // namespace Forms

namespace WebCache {

class frmCacheFileProp : public Forms::Form {
    Q_OBJECT
public:
    explicit frmCacheFileProp(QWidget *owner = nullptr);
    Forms::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QPlainTextEdit *txtURL = nullptr, *txtLocal = nullptr;
    Forms::TextBox *txtSize = nullptr;
    Forms::PictureBox *picIc = nullptr;
    Forms::CommandButton *cmdOK = nullptr;

    // Registers the named dialog once.
    static void registerWindow();
};

} // namespace WebCache
