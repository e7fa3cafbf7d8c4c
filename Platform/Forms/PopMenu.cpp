/*
 * Keeps a list of entries, each pairing a key with an action, and changes a form's menus through
 * those actions. Attach and ReadMenus fill the list from the form, InsertItem adds run-time
 * entries, and later calls find their entry by key, ignoring case. Actions are held by QPointer,
 * so an entry can outlive its action. Entry numbers start at 1, while the list itself starts at 0.
 */
#include "Platform/Forms/PopMenu.h"

#include "Platform/Forms/CollectionKeys.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/Menu.h"

#include <QAction>
#include <QMenu>

namespace Forms {

PopMenu::PopMenu(QObject *parent)
    : QObject(parent)
{
}

void PopMenu::Attach(Form *form, bool)
{
    m_form = form;
    m_entries.clear();
    ReadMenus();
}

void PopMenu::ReadMenus()
{
    if (!m_form)
        return;
    for (Menu *m : m_form->MenuList()) {
        if (!m->Visible())
            continue;
        // Known entries are left as they are, so their order and a key changed by setKey survive a
        // new read.
        const bool known = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.action == m->action(); });
        if (known)
            continue;
        Entry e;
        // Index 0 is an array element too and gives "mnuFile(0)"; a negative index gives the plain
        // name.
        e.key = m->Index() >= 0 ? QStringLiteral("%1(%2)").arg(m->Name()).arg(m->Index()) : m->Name();
        e.action = m->action();
        m_entries << e;
    }
}

QString PopMenu::Caption(int index) const
{
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "PopMenu.Caption");
    const Entry &e = m_entries.at(index - 1);
    if (!e.action)
        return {};
    return e.action->isSeparator() ? QStringLiteral("-") : e.action->text();
}

QString PopMenu::Key(int index) const
{
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "PopMenu.Key");
    return m_entries.at(index - 1).key;
}

void PopMenu::setKey(int index, const QString &key)
{
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "PopMenu.Key");
    m_entries[index - 1].key = key;
}

int PopMenu::find(const QString &key) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// Raises for an unknown key, where action() returns null. The reference points into m_entries and
// must not be used after an insertion or removal there.
PopMenu::Entry &PopMenu::entry(const QString &key)
{
    const int i = find(key);
    if (i == 0)
        raiseCollection(errElementNotFound, "PopMenu");
    return m_entries[i - 1];
}

QAction *PopMenu::action(const QString &key) const
{
    const int i = find(key);
    return i ? m_entries.at(i - 1).action.data() : nullptr;
}

void PopMenu::RemoveItem(const QString &key)
{
    Entry &e = entry(key);
    // Only a run-time action is deleted, which also takes it out of its menu. A menu of the form
    // stays in place and is just forgotten here.
    if (e.runtime && e.action)
        delete e.action.data();
    m_entries.removeAt(find(key) - 1);
}

void PopMenu::InsertItem(const QString &caption, const QString &referenceKey, const QString &newKey)
{
    Entry &ref = entry(referenceKey);
    QAction *refAction = ref.action;
    // A separator carries no text: styles draw a separator's text beside its line.
    const bool separator = caption == QLatin1String("-");
    auto *a = new QAction(separator ? QString() : caption, this);
    a->setSeparator(separator);
    const QList<QObject *> holders = refAction->associatedObjects();
    for (QObject *o : holders)
        if (auto *menu = qobject_cast<QMenu *>(o)) {
            menu->insertAction(refAction, a);
            break;
        }
    // The entry is looked up when the action fires, so a key changed since the insertion is the
    // one reported.
    connect(a, &QAction::triggered, this, [this, a] {
        for (const Entry &e : std::as_const(m_entries))
            if (e.action == a) {
                emit Click(e.key);
                return;
            }
    });
    Entry e;
    e.key = newKey;
    e.action = a;
    e.runtime = true;
    // With the reference at number 3, the new entry becomes 3 and the reference 4.
    m_entries.insert(find(referenceKey) - 1, e);
}

void PopMenu::setItemIcon(const QString &key, int picture)
{
    QAction *a = entry(key).action;
    // Picture 0 is iconAt(1); a negative number, or no image list, clears the icon.
    if (a)
        a->setIcon(picture >= 0 && m_images ? m_images->iconAt(picture + 1) : QIcon());
}

void PopMenu::setEnabled(const QString &key, bool on)
{
    if (QAction *a = entry(key).action)
        a->setEnabled(on);
}

bool PopMenu::Enabled(const QString &key) const
{
    // An unknown key reads as false here, but raises in setEnabled.
    const QAction *a = action(key);
    return a && a->isEnabled();
}

void PopMenu::setCaption(const QString &key, const QString &caption)
{
    if (QAction *a = entry(key).action)
        a->setText(caption);
}

void PopMenu::setChecked(const QString &key, bool on)
{
    if (QAction *a = entry(key).action) {
        // A check mark shows only on a checkable action.
        a->setCheckable(true);
        a->setChecked(on);
    }
}

bool PopMenu::Checked(const QString &key) const
{
    const QAction *a = action(key);
    return a && a->isChecked();
}

} // namespace Forms
