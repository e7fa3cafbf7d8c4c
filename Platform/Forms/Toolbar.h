#pragma once
// Toolbar: buttons by key with pictures from an image list, styles (default, check, button
// group, separator, placeholder, drop-down), pressed state, button menus by key, and the
// ButtonClick / ButtonDropDown / ButtonMenuClick events.

#include "Platform/Forms/Control.h"
#include "Platform/Forms/ImageList.h"

#include <QPointer>
#include <QToolBar>
#include <memory>
#include <vector>

class QToolButton;

namespace Forms {

class Toolbar;
class Button;

class ButtonMenu {
public:
    int Index() const { return m_index; }
    QString Key() const { return m_key; }
    QString Text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    bool Visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    Button *Parent() const { return m_parent; }

private:
    friend class ButtonMenuCollection;
    Button *m_parent = nullptr;
    int m_index = 0;
    QString m_key;
    QString m_text;
    QVariant m_tag;
    bool m_visible = true;
    bool m_enabled = true;
};

class ButtonMenuCollection {
public:
    explicit ButtonMenuCollection(Button *owner) : m_owner(owner) {}
    ButtonMenu *Add(int index = 0, const QString &key = {}, const QString &text = {});
    int Count() const { return int(m_items.size()); }
    ButtonMenu *Item(int index) const;
    ButtonMenu *Item(const QString &key) const;
    void Remove(int index);
    void Clear();

private:
    void renumber();
    Button *m_owner;
    std::vector<std::unique_ptr<ButtonMenu>> m_items;
};

class Button {
public:
    enum { tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3, tbrPlaceholder = 4, tbrDropdown = 5 };
    enum { tbrUnpressed = 0, tbrPressed = 1 };

    int Index() const;
    QString Key() const { return m_key; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Picture key or index in the toolbar's image list; empty for none.
    QString Image() const { return m_image; }
    void setImage(const QString &keyOrIndex);
    void setImage(int index) { setImage(index == 0 ? QString() : QString::number(index)); }
    int Style() const { return m_style; }
    // Any time: a drop-down gains or loses its arrow, a separator becomes a button and back.
    void setStyle(int style);
    int Value() const;
    void setValue(int value);
    bool Enabled() const;
    void setEnabled(bool on);
    bool Visible() const;
    void setVisible(bool on);
    QString ToolTipText() const;
    void setToolTipText(const QString &text);
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    ButtonMenuCollection &ButtonMenus() { return m_menus; }
    // Geometry in twips of the toolbar's client area (placeholder width settable).
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setWidth(double twips);
    Toolbar *owner() const { return m_owner; }
    QWidget *widget() const;

private:
    friend class Toolbar;
    friend class ButtonCollection;
    Button() : m_menus(this) {}
    void applyImage();
    void applyStyle();
    Toolbar *m_owner = nullptr;
    QString m_key;
    QString m_caption;
    QString m_image;
    QVariant m_tag;
    int m_style = tbrDefault;
    QToolButton *m_button = nullptr;
    QWidget *m_placeholder = nullptr;
    QAction *m_action = nullptr;
    ButtonMenuCollection m_menus;
};

class ButtonCollection {
public:
    explicit ButtonCollection(Toolbar *owner) : m_owner(owner) {}
    // Add([Index], [Key], [Caption], [Style], [Image]).
    Button *Add(int index = 0, const QString &key = {}, const QString &caption = {}, int style = Button::tbrDefault,
                const QString &image = {});
    int Count() const { return int(m_items.size()); }
    Button *Item(int index) const;
    Button *Item(const QString &key) const;
    bool Exists(const QString &key) const;
    void Remove(int index);
    void Clear();
    int indexOf(const Button *b) const;

private:
    Toolbar *m_owner;
    std::vector<std::unique_ptr<Button>> m_items;
};

class Toolbar : public QToolBar, public Control {
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    ~Toolbar() override;

    ButtonCollection &Buttons() { return m_buttons; }
    ImageList *imageList() const { return m_images; }
    void setImageList(ImageList *list);
    double ButtonWidth() const;
    double ButtonHeight() const;
    void setButtonHeight(double twips);
    // 0 standard (raised buttons), 1 flat (buttons raised under the pointer only). A toolbar
    // whose style was never set keeps flat buttons.
    int Style() const { return m_style; }
    void setStyle(int style);
    // 0 none, 1 a single line around the band.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    // 0 captions below the pictures, 1 to the right.
    int TextAlignment() const { return m_textAlignment; }
    void setTextAlignment(int a);

    // As a user would: click a button, or its drop-down arrow.
    void ClickButton(const QString &key);
    void DropDownButton(const QString &key);
    // The drop-down menu of a button's visible button menus (tests choose from it).
    void chooseButtonMenu(Button *button, ButtonMenu *item);

signals:
    void ButtonClick(Forms::Button *Button);
    void ButtonDropDown(Forms::Button *Button);
    void ButtonMenuClick(Forms::ButtonMenu *ButtonMenu);

protected:
    // A band narrower than two buttons and taller than one holds its buttons in a column, as
    // a wrapping Windows toolbar does.
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class Button;
    friend class ButtonCollection;
    void buttonClicked(Button *b);
    void arrowPressed(Button *b);
    void build(Button *b, int at);

    ButtonCollection m_buttons;
    QPointer<ImageList> m_images;
    int m_style = 0;
    bool m_styleSet = false;
    int m_borderStyle = 0;
    int m_textAlignment = 0;
};

} // namespace Forms
