#include "Platform/Forms/Menu.h"

#include "Platform/Forms/Form.h"

#include <QAction>
#include <QMenu>

namespace Forms {

Menu::Menu(Form *form, const QString &name, const QString &caption, Menu *parent, int index)
    : QObject(form)
    , m_action(new QAction(caption, this))
    , m_parent(parent)
    , m_index(index)
    , m_caption(caption)
{
    setObjectName(name);
    applyCaption();
    m_action->setObjectName(name);
    // A check mark is the program's to set: Qt flips a checkable action before it reports the
    // trigger, so the mark is put back first and the Click handler decides.
    connect(m_action, &QAction::triggered, this, [this](bool checked) {
        if (m_action->isCheckable())
            m_action->setChecked(!checked);
        emit Click();
    });
    if (parent)
        parent->subMenu()->addAction(m_action);
}

Menu::~Menu() { delete m_menu; }

QString Menu::Caption() const { return m_caption; }

void Menu::setCaption(const QString &caption)
{
    m_caption = caption;
    applyCaption();
}

// A separator carries no text: styles draw a separator's text beside its line.
void Menu::applyCaption()
{
    const bool separator = m_caption == QLatin1String("-");
    m_action->setSeparator(separator);
    m_action->setText(separator ? QString() : m_caption);
}

bool Menu::Checked() const { return m_action->isChecked(); }

void Menu::setChecked(bool on)
{
    m_action->setCheckable(true);
    m_action->setChecked(on);
}

bool Menu::Enabled() const { return m_action->isEnabled(); }
void Menu::setEnabled(bool on) { m_action->setEnabled(on); }
bool Menu::Visible() const { return m_action->isVisible(); }
void Menu::setVisible(bool on) { m_action->setVisible(on); }
void Menu::setShortcut(const QString &keys) { m_action->setShortcut(QKeySequence(keys)); }

QMenu *Menu::subMenu()
{
    if (!m_menu) {
        m_menu = new QMenu(m_caption);
        m_action->setMenu(m_menu);
    }
    return m_menu;
}

} // namespace Forms
