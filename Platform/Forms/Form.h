#pragma once
// Form: a VB window. Geometry in twips (Left/Top/Width/Height outer, ScaleWidth/ScaleHeight of
// the client area), Caption, Show modal or not, Hide, the Load / QueryUnload / Unload / Resize /
// Activate / Deactivate events, MousePointer, KeyPreview, the controls by name (control arrays
// by index) with run-time loading and removal, and the form's menus by name.
//
// Controls given the form as parent land in its client area (below the menu bar).
//
// A form shown with an owner (a modal form without one: the window active when it opens) and
// no position set by its code comes up centred on its owner, kept inside the owner's screen;
// one whose code set Left / Top keeps that position.

#include "Platform/Forms/Control.h"
#include "Platform/Core/VbError.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QMenuBar;
class QVBoxLayout;

namespace Forms {

class Menu;

enum FormShow : int { vbModeless = 0, vbModal = 1 };
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3, vbFormOwner = 5 };
enum WindowStateValue : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
constexpr int errControlNotFound = 730;
constexpr int errObjectAlreadyLoaded = 360;

class Form : public QWidget, public Control {
    Q_OBJECT
public:
    explicit Form(const QString &name, QWidget *owner = nullptr);
    ~Form() override;

    // The widget that holds the controls.
    QWidget *client() const { return m_client; }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    double Left() const override;
    double Top() const override;
    double Width() const override;
    double Height() const override;
    void setLeft(double twips) override;
    void setTop(double twips) override;
    void setWidth(double twips) override;
    void setHeight(double twips) override;
    double ScaleWidth() const;
    double ScaleHeight() const;
    // The size of the area below the menu bar, as a form file gives it (its client width and
    // height): the outer size is that plus the menu bar and the window frame, which are known
    // only once the window is shown. A later setWidth / setHeight overrides it.
    void setClientSize(double widthTwips, double heightTwips);
    // BorderStyle "fixed dialog": the user cannot resize the window (the outer size its code gives
    // holds), it has no minimise or maximise button, and no control box unless asked for one.
    void setFixedDialog(bool controlBox = false);
    // BorderStyle "fixed tool window": as a fixed dialog, with a close box and no task-bar button.
    void setFixedToolWindow();
    int WindowState() const;
    void setWindowStateValue(int state);
    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on);
    bool Loaded() const { return m_loaded; }

    // Show: loads the form first; vbModal runs until the form hides or unloads.
    void Show(int modal = vbModeless, QWidget *owner = nullptr);
    void Hide() { hide(); }

    // Controls by name; index selects an element of a control array. Raises 730 when missing.
    template <class T = Control>
    T *Controls(const QString &name, int index = -1) const
    {
        T *c = dynamic_cast<T *>(findControl(name, index));
        if (!c)
            Vb::raise(errControlNotFound, QStringLiteral("Control '%1' not found").arg(name));
        return c;
    }
    bool HasControl(const QString &name, int index = -1) const { return findControl(name, index) != nullptr; }
    // Every control of the form, in creation order.
    QList<Control *> ControlList() const;
    // The elements of a control array in index order.
    QList<Control *> ControlArray(const QString &name) const;
    // Controls.Add: a new control on the form (or in container).
    template <class T>
    T *AddControl(const QString &name, QWidget *container = nullptr, int index = -1)
    {
        if (findControl(name, index))
            Vb::raise(errObjectAlreadyLoaded, QStringLiteral("Object already loaded"));
        auto *c = new T(container ? container : m_client, name, index);
        return c;
    }
    // Load Name(index): a new element of a control array beside its lowest element, with its
    // geometry and font, hidden. Raises 360 when that element exists.
    template <class T>
    T *LoadElement(const QString &name, int index)
    {
        const QList<Control *> elements = ControlArray(name);
        if (elements.isEmpty())
            Vb::raise(errControlNotFound, QStringLiteral("Control '%1' not found").arg(name));
        if (findControl(name, index))
            Vb::raise(errObjectAlreadyLoaded, QStringLiteral("Object already loaded"));
        Control *first = elements.first();
        auto *c = new T(first->widget()->parentWidget(), name, index);
        c->widget()->setGeometry(first->widget()->geometry());
        c->widget()->setFont(first->widget()->font());
        c->widget()->hide();
        return c;
    }
    // Unload Name(index) / Controls.Remove.
    void RemoveControl(const QString &name, int index = -1);

    // Menus by name.
    QMenuBar *menuBar();
    Menu *AddMenu(const QString &name, const QString &caption, Menu *parent = nullptr, int index = -1);
    Menu *Menus(const QString &name, int index = -1) const;
    QList<Menu *> MenuList() const;
    // PopupMenu menu, , x, y: shows a menu's items at a point in twips of the client area.
    void PopupMenu(Menu *menu, double x = -1, double y = -1);

    // Runs the unload sequence; false when QueryUnload or Unload cancelled it.
    bool runUnload(int mode);
    void runLoad();

signals:
    void Load();
    void QueryUnload(int &Cancel, int UnloadMode);
    void Unload(int &Cancel);
    void Resize();
    void Activate();
    void Deactivate();
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void Click();
    void MouseDown(int Button, int Shift, double x, double y);
    void MouseUp(int Button, int Shift, double x, double y);
    void hidden();

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // Presses and releases on the form's own surface (not on a control) are its MouseDown and MouseUp.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *findControl(const QString &name, int index) const;

    QVBoxLayout *m_layout;
    QWidget *m_client;
    QMenuBar *m_menuBar = nullptr;
    QList<Menu *> m_menus;
    double m_outerWidth = -1;
    double m_outerHeight = -1;
    double m_clientWidth = -1;
    double m_clientHeight = -1;
    void applyClientSize();
    // A fixed dialog resized by its code: the size is free while it changes, then fixed again.
    void resizeFixed(int width, int height);
    bool m_fixed = false;
    // Shown with an owner and no place of its own: centred on the owner, inside its screen.
    void centreOnOwner();
    QPointer<QWidget> m_modalOwner;
    bool m_loaded = false;
    bool m_keyPreview = false;
    bool m_unloading = false;
    const QEvent *m_lastPreviewed = nullptr;
    QPointer<QWidget> m_lastTarget;
};

// The VB statements Load and Unload.
inline void Load(Form *form) { form->runLoad(); }
inline bool Unload(Form *form, int mode = vbFormCode) { return form->runUnload(mode); }

} // namespace Forms
