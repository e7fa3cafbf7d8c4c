#include "Glimra/MakeGlimra.h"

#include <QWidget>

MakeGlimra &MakeGlimra::instance()
{
    static MakeGlimra glimra;
    return glimra;
}

void MakeGlimra::remember(QWidget *control, const char *kind)
{
    if (!control)
        return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.control.isNull(); }),
                    m_entries.end());
    for (Entry &e : m_entries)
        if (e.control == control) {
            e.kind = QString::fromLatin1(kind);
            return;
        }
    m_entries.append({control, QString::fromLatin1(kind)});
}

void MakeGlimra::MakeXPStatusBar(QWidget *c) { remember(c, "StatusBar"); }
void MakeGlimra::MakeXPProgressbar(QWidget *c) { remember(c, "Progressbar"); }
void MakeGlimra::MakeXPListview(QWidget *c) { remember(c, "Listview"); }
void MakeGlimra::MakeXPToolbar(QWidget *c) { remember(c, "Toolbar"); }
void MakeGlimra::MakeXPButton(QWidget *c) { remember(c, "Button"); }
void MakeGlimra::MakeXPButtonEx(QWidget *c, int, int, QWidget *) { remember(c, "ButtonEx"); }
void MakeGlimra::MakeXPSStab(QWidget *c) { remember(c, "SStab"); }
void MakeGlimra::MakeXPFrame(QWidget *c) { remember(c, "Frame"); }
void MakeGlimra::MakeTransparentPicture(QWidget *c) { remember(c, "TransparentPicture"); }

bool MakeGlimra::isRegistered(const QWidget *control) const { return !kindOf(control).isEmpty(); }

QString MakeGlimra::kindOf(const QWidget *control) const
{
    for (const Entry &e : m_entries)
        if (e.control && e.control == control)
            return e.kind;
    return {};
}

int MakeGlimra::registeredCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return !e.control.isNull(); }));
}
