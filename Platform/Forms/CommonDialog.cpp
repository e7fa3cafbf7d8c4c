/*
 * Runs the common dialogs through Boxes::FileDialog. The Show methods differ only in the kind they
 * pass to run, which copies the public fields into a request and writes the answer back to them.
 * Callers therefore set the fields before a Show call and read the results from the same fields
 * afterwards.
 */
#include "Platform/Forms/CommonDialog.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"

namespace Forms {

CommonDialog::CommonDialog(QObject *parent, const QString &name)
    : QObject(parent)
{
    setObjectName(name);
}

void CommonDialog::run(int kind)
{
    Boxes::FileDialogRequest r;
    r.kind = Boxes::FileDialogRequest::Kind(kind);
    r.title = DialogTitle;
    r.initDir = InitDir;
    r.fileName = FileName;
    r.filter = Filter;
    r.filterIndex = FilterIndex;
    r.flags = Flags;
    r.multiSelect = (Flags & cdlOFNAllowMultiselect) != 0;
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
    // Stored before the raise below, so Cancelled() is right even after the error. A cancelled
    // dialog leaves the result fields as they were.
    m_cancelled = a.cancelled;
    if (a.cancelled) {
        if (CancelError)
            Vb::raise(cdlCancel, QStringLiteral("Cancel was selected."), QStringLiteral("CommonDialog"));
        return;
    }
    switch (r.kind) {
    case Boxes::FileDialogRequest::Color:
        Color = a.color;
        break;
    case Boxes::FileDialogRequest::Font:
        // Each current value doubles as the default, so a key absent from the answer changes
        // nothing.
        FontName = a.extra.value(QStringLiteral("FontName"), FontName).toString();
        FontSize = a.extra.value(QStringLiteral("FontSize"), FontSize).toDouble();
        FontBold = a.extra.value(QStringLiteral("FontBold"), FontBold).toBool();
        FontItalic = a.extra.value(QStringLiteral("FontItalic"), FontItalic).toBool();
        break;
    case Boxes::FileDialogRequest::Print:
        Copies = a.extra.value(QStringLiteral("Copies"), Copies).toInt();
        break;
    default:
        FileName = a.fileName;
        FileNames = a.fileNames;
        FilterIndex = a.filterIndex;
        // "C:\a\b.txt" has its last backslash at 4, so mid(5) gives "b.txt"; without a backslash
        // lastIndexOf gives -1 and the whole name is kept.
        FileTitle = a.fileName.mid(a.fileName.lastIndexOf(QLatin1Char('\\')) + 1);
        break;
    }
}

void CommonDialog::ShowOpen() { run(Boxes::FileDialogRequest::Open); }
void CommonDialog::ShowSave() { run(Boxes::FileDialogRequest::Save); }
void CommonDialog::ShowColor() { run(Boxes::FileDialogRequest::Color); }
void CommonDialog::ShowFont() { run(Boxes::FileDialogRequest::Font); }
void CommonDialog::ShowPrinter() { run(Boxes::FileDialogRequest::Print); }
void CommonDialog::ShowFolder() { run(Boxes::FileDialogRequest::Folder); }

} // namespace Forms
