#pragma once
// The main window of the rename and properties tests over a projects root "Проекты" with the
// projects alpha and beta and an archive root "Архив": panel 1 shows the projects root as the
// view window does, the settings name both roots.

#include "Quenta/Relatives.h"
#include "Tovrel/panels/tests/MenuFixture.h"

#include <QList>

class PropsFixture : public MenuFixture {
protected:
    void SetUp() override;

    // The answer of the name dialog (OK with the name and extension), scripted before the call.
    static void answerName(const QString &name, const QString &ext = {});
    // The links of a project folder (relative to the home) and writing them.
    static QList<Relative> links(const QString &folder);
    static void writeLinks(const QString &folder, const QList<Relative> &list);
    static bool onDisk(const QString &relative);
    // Selects a row alone and makes its panel the active one.
    void select(int n, Forms::ListItem *item);

    QString prj, arc;  // Windows paths of the two roots
};
