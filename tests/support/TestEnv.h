#pragma once
// What every test gets: a fresh temporary HOME (with XDG folders inside it, the runtime folder
// XDG_RUNTIME_DIR among them, mode 0700) and a scripted box layer, both made before the test
// starts and checked and removed after it ends.

#include "Platform/Core/Boxes.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace TestEnv {

// The scripted box layer of the running test; script answers before the code shows a box.
Boxes::ScriptedBoxes &boxes();
// The temporary home folder of the running test (native path).
QString home();
// A fresh folder under the test's home (native path), created.
QString makeDir(const QString &relative);
// Writes bytes to a file under the test's home (native path, folders created); returns the path.
QString writeFile(const QString &relative, const QByteArray &bytes);
QByteArray readFile(const QString &nativePath);
// A file of tests/data or of a component's test data, by path from the source root.
QString sourcePath(const QString &relative);

// The arguments of the named dialog last shown under that name in this test (empty when none).
QVariantMap shownDialog(const QString &name);

// The answer of a printer dialog that prints to a PDF file (native path) in as many copies.
Boxes::FileDialogAnswer printToPdf(const QString &pdfFile, int copies = 1);

// The base of a box layer whose named dialogs a test answers with code of its own: message
// boxes take OK, input boxes and common dialogs give nothing.
class DialogBoxes : public Boxes::BoxProvider {
public:
    int msgBox(const QString &, int, const QString &) override { return Boxes::vbOK; }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &) override { return {}; }
};

// While it lives, the program's own window of that name (registered by its start-up) shows for
// real when the code asks the box layer for it, and `drive` runs on it once it is visible; every
// other box still goes to boxes(), but for the windows of RealWindows made before it, which show
// as they did. windowName: the window's object name where it differs from the dialog's name.
class RealWindow {
public:
    RealWindow(const QString &name, std::function<void(QWidget &)> drive, const QString &windowName = {});
    ~RealWindow();
    RealWindow(const RealWindow &) = delete;
    RealWindow &operator=(const RealWindow &) = delete;
    // How often the window was shown.
    int shown() const;

private:
    class Provider;
    Provider *m_provider;
    std::unique_ptr<Boxes::BoxProvider> m_previous;
};

} // namespace TestEnv
