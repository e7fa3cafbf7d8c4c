#pragma once
// What every control of a form has: its name and index in a control array, twips geometry
// relative to its container, Tag and ToolTipText. Controls derive from their Qt widget and
// from Control; visibility and enabled state are the widget's own (setVisible, setEnabled).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;

namespace Forms {

class Form;

// The widget that holds the controls of parent: a form's client area, else parent itself.
QWidget *containerOf(QWidget *parent);

class Control {
public:
    Control(QWidget *self, const QString &name, int index = -1);
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QWidget *widget() const { return m_self; }
    QString Name() const;
    // Index in a control array; -1 for a control that is not an element of one.
    int Index() const { return m_index; }
    // The form that holds the control (nullptr while it stands alone).
    Form *Parent() const;
    QWidget *Container() const;

    // Geometry in twips of the container's client area.
    virtual double Left() const;
    virtual double Top() const;
    virtual double Width() const;
    virtual double Height() const;
    virtual void setLeft(double twips);
    virtual void setTop(double twips);
    virtual void setWidth(double twips);
    virtual void setHeight(double twips);
    // Move as VB has it: left, and optionally top, width and height (negative: unchanged).
    void Move(double left, double top = -1, double width = -1, double height = -1);

    bool Visible() const;
    bool Enabled() const;
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    QString ToolTipText() const;
    void setToolTipText(const QString &text);
    // MousePointer: 0 default, 1 arrow, 11 hourglass, 99 custom...
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    void SetFocus();

private:
    QWidget *m_self;
    int m_index;
    QVariant m_tag;
    int m_mousePointer = 0;
};

// The Qt cursor of a VB MousePointer value.
int cursorShapeOf(int mousePointer);

// The hourglass (MousePointer 11) over a control or form while the object lives; the pointer it
// showed before comes back on every way out of the step it guards (unless the control is gone
// by then).
class Hourglass {
public:
    explicit Hourglass(Control &control);
    // Over the window that holds widget (nothing when there is none or it is no form control).
    explicit Hourglass(QWidget *widget);
    ~Hourglass()
    {
        if (m_control && m_widget)
            m_control->setMousePointer(m_before);
    }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

private:
    Control *m_control = nullptr;
    QPointer<QObject> m_widget;
    int m_before = 0;
};

} // namespace Forms
