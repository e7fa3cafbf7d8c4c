#pragma once
// PopMenu: the menu-picture control of a form. Attached to a form it knows the form's menu
// entries by name ("mnuView", "mnuUserCom(1)" for an array element) as keys, sets their
// pictures (0-based positions in its image list), captions, enabled states and check marks,
// and holds run-time entries inserted next to a reference entry.

#include "Platform/Forms/ImageList.h"

#include <QObject>
#include <QPointer>

class QAction;

namespace Forms {

class Form;

class PopMenu : public QObject {
    Q_OBJECT
public:
    explicit PopMenu(QObject *parent = nullptr);
    void setImageList(ImageList *list) { m_images = list; }
    ImageList *imageList() const { return m_images; }
    // Attaches the control to a form's menus and reads them.
    void Attach(Form *form, bool flag = false);
    // Re-reads the form's menus: entries of menus shown since are appended at the end.
    void ReadMenus();
    int Count() const { return int(m_entries.size()); }
    QString Caption(int index) const;
    QString Key(int index) const;
    void setKey(int index, const QString &key);
    bool ItemExists(const QString &key) const { return find(key) > 0; }
    // The 1-based number of the entry with a key, 0 when none.
    int IndexOf(const QString &key) const { return find(key); }
    void RemoveItem(const QString &key);
    // A run-time entry standing before the reference entry, in the same drop-down.
    void InsertItem(const QString &caption, const QString &referenceKey, const QString &newKey);
    void setItemIcon(const QString &key, int picture);
    void setEnabled(const QString &key, bool on);
    bool Enabled(const QString &key) const;
    void setCaption(const QString &key, const QString &caption);
    void setChecked(const QString &key, bool on);
    bool Checked(const QString &key) const;
    QAction *action(const QString &key) const;

signals:
    // A run-time entry was chosen.
    void Click(const QString &Key);

private:
    struct Entry {
        QString key;
        QPointer<QAction> action;
        bool runtime = false;
    };
    int find(const QString &key) const;
    Entry &entry(const QString &key);

    QPointer<Form> m_form;
    QPointer<ImageList> m_images;
    QList<Entry> m_entries;
};

} // namespace Forms
