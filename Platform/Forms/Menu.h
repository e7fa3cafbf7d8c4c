#pragma once
// A form menu entry (mnuXxx): caption ("-" makes a separator), Checked, Enabled, Visible, a
// shortcut, sub-entries; the Click event.

#include <QObject>
#include <QVariant>

class QAction;
class QMenu;

namespace Forms {

class Form;

class Menu : public QObject {
    Q_OBJECT
public:
    Menu(Form *form, const QString &name, const QString &caption, Menu *parent = nullptr, int index = -1);
    ~Menu() override;

    QString Name() const { return objectName(); }
    int Index() const { return m_index; }
    Menu *ParentMenu() const { return m_parent; }
    QString Caption() const;
    void setCaption(const QString &caption);
    bool Checked() const;
    void setChecked(bool on);
    bool Enabled() const;
    void setEnabled(bool on);
    bool Visible() const;
    void setVisible(bool on);
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    void setShortcut(const QString &keys);

    QAction *action() const { return m_action; }
    // The drop-down of the entry's sub-entries (made on first use).
    QMenu *subMenu();

signals:
    void Click();

private:
    void applyCaption();

    QAction *m_action;
    QMenu *m_menu = nullptr;
    Menu *m_parent;
    int m_index;
    QVariant m_tag;
    QString m_caption;
};

} // namespace Forms
