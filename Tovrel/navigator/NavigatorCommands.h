#pragma once
// NavigatorCommands: the navigator's commands "Новый Составной Проект", "Новый" (a new plan's
// title and free file name) and "Свойства", without the window. The window asks the questions
// and shows the dialogs; this class changes the disk and the navigator's lists, and notes in
// the navigator's changes what the main window has to list again.

#include "Tovrel/navigator/Navigator.h"

#include <QVariantMap>

class NavigatorCommands {
public:
    explicit NavigatorCommands(Navigator &navigator) : m_nav(navigator) {}

    enum class NewProject { Made, NoName, Exists };
    // A compound project typed name in the navigator's folder: the folder (its disk name the
    // typed one cleaned of what the disk does not allow, the typed one then its display name),
    // a hidden Cache folder and, for comments that are not empty, its hidden dirinfo. A disk
    // name already taken is refused before anything is made; message then holds what to say.
    // The lists are read again. Raises Vb::VbError when the disk refuses a step.
    NewProject newCompoundProject(const QString &typed, const QString &comments, QString *message = nullptr);

    // The plan task's new item: sTitle = title, sFile = the first free plan file name of the
    // folder. False (nothing changed) for an empty title or another task.
    bool newPlan(const QString &title);

    // What "Свойства" shows for item index of list: nothing (relatives, packages, plans, ".."),
    // the properties of the object on disk at path, or the work dialog of work number work.
    struct Properties {
        enum Kind { Nothing, Object, Work } kind = Nothing;
        QString path;
        int work = 0;
    };
    Properties properties(int list, int index) const;
    // The work dialog's fields for work number work of the folder.
    QVariantMap workDialog(int work) const;
    // After the work dialog: its OK stored into work.lst of the folder and into the list; false
    // (nothing written) after Cancel.
    bool applyWorkDialog(int work, const QVariantMap &answer);

private:
    Navigator &m_nav;
};
