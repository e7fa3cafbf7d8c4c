#pragma once
// StatusBar: panels by key with text, picture (drawn at the panel's left edge, the text after
// it), tool tip, width in twips, auto-size (none, spring, contents), styles (text, caps, num,
// insert, scroll, time, date), alignment; simple mode with SimpleText; the PanelClick /
// PanelDblClick events.

#include "Platform/Forms/Control.h"
#include "Platform/Forms/Picture.h"

#include <QWidget>
#include <memory>
#include <vector>

class QLabel;

namespace Forms {

class StatusBar;

class Panel {
public:
    enum { sbrText = 0, sbrCaps = 1, sbrNum = 2, sbrIns = 3, sbrScrl = 4, sbrTime = 5, sbrDate = 6, sbrKana = 7 };
    enum { sbrNoAutoSize = 0, sbrSpring = 1, sbrContents = 2 };
    enum { sbrLeft = 0, sbrCenter = 1, sbrRight = 2 };

    int Index() const;
    QString Key() const { return m_key; }
    QString Text() const { return m_text; }
    void setText(const QString &text);
    QString ToolTipText() const { return m_toolTip; }
    void setToolTipText(const QString &text);
    // Width and left edge in twips of the status bar.
    double Width() const;
    void setWidth(double twips);
    double MinWidth() const { return m_minWidth; }
    void setMinWidth(double twips);
    double Left() const;
    int AutoSize() const { return m_autoSize; }
    void setAutoSize(int mode);
    int Style() const { return m_style; }
    void setStyle(int style);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    int Bevel() const { return m_bevel; }
    void setBevel(int bevel);
    const Forms::Picture &Picture() const { return m_picture; }
    void setPicture(const Forms::Picture &picture);
    bool Visible() const { return m_visible; }
    void setVisible(bool on);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    QLabel *label() const { return m_label; }

private:
    friend class PanelCollection;
    friend class StatusBar;
    StatusBar *m_owner = nullptr;
    QLabel *m_label = nullptr;
    QString m_key;
    QString m_text;
    QString m_toolTip;
    QVariant m_tag;
    Forms::Picture m_picture;
    double m_width = 1440;
    double m_minWidth = 150;
    int m_actualWidth = 0;
    int m_left = 0;
    int m_autoSize = sbrNoAutoSize;
    int m_style = sbrText;
    int m_alignment = sbrLeft;
    int m_bevel = 1;
    bool m_visible = true;
    bool m_enabled = true;
};

class PanelCollection {
public:
    explicit PanelCollection(StatusBar *owner) : m_owner(owner) {}
    // Add([Index], [Key], [Text], [Style], [Picture]).
    Panel *Add(int index = 0, const QString &key = {}, const QString &text = {}, int style = Panel::sbrText,
               const Forms::Picture &picture = {});
    int Count() const { return int(m_items.size()); }
    Panel *Item(int index) const;
    Panel *Item(const QString &key) const;
    void Remove(int index);
    void Clear();
    int indexOf(const Panel *p) const;

private:
    StatusBar *m_owner;
    std::vector<std::unique_ptr<Panel>> m_items;
};

class StatusBar : public QWidget, public Control {
    Q_OBJECT
public:
    enum { sbrNormal = 0, sbrSimple = 1 };

    explicit StatusBar(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    ~StatusBar() override;

    PanelCollection &Panels() { return m_panels; }
    int Style() const { return m_style; }
    void setStyle(int style);
    QString SimpleText() const { return m_simpleText; }
    void setSimpleText(const QString &text);
    // Lays the panels out again (done on every change and resize).
    void relayout();

signals:
    void PanelClick(Forms::Panel *Panel);
    void PanelDblClick(Forms::Panel *Panel);

protected:
    // Docked at the bottom of its container across its width, as Windows aligns a status bar.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    friend class Panel;
    friend class PanelCollection;
    void refreshClock();
    void dock();
    Panel *panelAt(const QPoint &pos) const;

    PanelCollection m_panels;
    QLabel *m_simple;
    QString m_simpleText;
    int m_style = sbrNormal;
};

} // namespace Forms
