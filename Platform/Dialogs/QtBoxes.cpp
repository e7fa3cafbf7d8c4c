#include "Platform/Dialogs/QtBoxes.h"

#include "Platform/Core/WinPath.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Boxes {

namespace {

QString appTitle(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// "Text|*.txt|All|*.*" -> "Text (*.txt);;All (*)"
QStringList qtFilters(const QString &vbFilter)
{
    QStringList out;
    const QStringList parts = vbFilter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts.at(i + 1);
        masks.replace(u';', u' ');
        masks.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        out << parts.at(i) + QStringLiteral(" (") + masks + u')';
    }
    return out;
}

} // namespace

int QtBoxes::msgBox(const QString &prompt, int style, const QString &title)
{
    QMessageBox box;
    box.setWindowTitle(appTitle(title));
    box.setText(prompt);
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Btn { const char *text; int result; };
    std::vector<Btn> buttons;
    switch (style & 7) {
    case vbOKCancel: buttons = {{"ОК", vbOK}, {"Отмена", vbCancel}}; break;
    case vbAbortRetryIgnore: buttons = {{"Стоп", vbAbort}, {"Повтор", vbRetry}, {"Пропустить", vbIgnore}}; break;
    case vbYesNoCancel: buttons = {{"Да", vbYes}, {"Нет", vbNo}, {"Отмена", vbCancel}}; break;
    case vbYesNo: buttons = {{"Да", vbYes}, {"Нет", vbNo}}; break;
    case vbRetryCancel: buttons = {{"Повтор", vbRetry}, {"Отмена", vbCancel}}; break;
    default: buttons = {{"ОК", vbOK}}; break;
    }
    std::vector<QPushButton *> made;
    for (const Btn &b : buttons)
        made.push_back(box.addButton(QString::fromUtf8(b.text), QMessageBox::AcceptRole));
    const size_t def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    if (def < made.size())
        box.setDefaultButton(made[def]);
    box.exec();
    for (size_t i = 0; i < made.size(); ++i) {
        if (box.clickedButton() == made[i])
            return buttons[i].result;
    }
    // Closed with Escape or the title bar: Cancel where there is one, else the last button.
    for (const Btn &b : buttons) {
        if (b.result == vbCancel)
            return vbCancel;
    }
    return buttons.back().result;
}

QString QtBoxes::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, appTitle(title), prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

FileDialogAnswer QtBoxes::fileDialog(const FileDialogRequest &r)
{
    FileDialogAnswer a;
    const QString dir = WinPath::toNative(r.initDir);
    switch (r.kind) {
    case FileDialogRequest::Color: {
        const QColor c = QColorDialog::getColor(Qt::white, nullptr, r.title);
        if (c.isValid()) {
            a.cancelled = false;
            a.color = quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
        }
        return a;
    }
    case FileDialogRequest::Font: {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, nullptr);
        if (ok) {
            a.cancelled = false;
            a.extra.insert(QStringLiteral("FontName"), f.family());
            a.extra.insert(QStringLiteral("FontSize"), f.pointSize());
            a.extra.insert(QStringLiteral("FontBold"), f.bold());
            a.extra.insert(QStringLiteral("FontItalic"), f.italic());
        }
        return a;
    }
    case FileDialogRequest::Print:
        return a;
    case FileDialogRequest::Folder: {
        const QString d = QFileDialog::getExistingDirectory(nullptr, r.title, dir);
        if (!d.isEmpty()) {
            a.cancelled = false;
            a.fileName = WinPath::fromNative(d);
        }
        return a;
    }
    case FileDialogRequest::Open:
    case FileDialogRequest::Save: {
        QFileDialog dlg(nullptr, r.title, dir);
        dlg.setAcceptMode(r.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(r.kind == FileDialogRequest::Save ? QFileDialog::AnyFile
                        : r.multiSelect                    ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
        const QStringList filters = qtFilters(r.filter);
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
                dlg.selectNameFilter(filters.at(r.filterIndex - 1));
        }
        if (!r.fileName.isEmpty())
            dlg.selectFile(WinPath::toNative(r.fileName));
        if (dlg.exec() != QDialog::Accepted)
            return a;
        a.cancelled = false;
        for (const QString &f : dlg.selectedFiles())
            a.fileNames << WinPath::fromNative(f);
        a.fileName = a.fileNames.value(0);
        a.filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
        return a;
    }
    }
    return a;
}

QVariantMap QtBoxes::dialog(const QString &name, const QVariantMap &arguments)
{
    if (auto f = registeredDialog(name))
        return f(arguments);
    return {};
}

void installQtBoxes()
{
    setProvider(std::make_unique<QtBoxes>());
}

} // namespace Boxes
