#pragma once
// The box provider of the programs: Qt windows with Russian button texts.

#include "Platform/Core/Boxes.h"

namespace Boxes {

class QtBoxes : public BoxProvider {
public:
    int msgBox(const QString &prompt, int style, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString inputBoxAt(const QString &prompt, const QString &title, const QString &defaultText, QPoint at) override;
    FileDialogAnswer fileDialog(const FileDialogRequest &request) override;
    QVariantMap dialog(const QString &name, const QVariantMap &arguments) override;
};

// Installs QtBoxes as the provider, and the file operation's progress window; call once from a
// program's main.
void installQtBoxes();

} // namespace Boxes
