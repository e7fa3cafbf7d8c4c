#pragma once
// Printing through the box layer's printer dialog: the answer's settings make a QPrinter (a
// printer by name, or a PDF file), and plain text goes out through it page by page.

#include "Platform/Core/Boxes.h"

#include <QMetaType>

#include <functional>
#include <memory>

class QPrinter;

namespace Printing {

// The printer dialog's settings as the box layer's answer carries them (keys of extra).
inline constexpr const char *kCopies = "Copies";
inline constexpr const char *kPrinterName = "PrinterName";
inline constexpr const char *kOutputFileName = "OutputFileName";  // native path of a PDF file
inline constexpr const char *kFromPage = "FromPage";
inline constexpr const char *kToPage = "ToPage";
inline constexpr const char *kLandscape = "Landscape";

// Reads the dialog's settings off a printer (what QtBoxes answers) and puts them on one.
QVariantMap settingsOf(const QPrinter &printer);
void applySettings(QPrinter &printer, const QVariantMap &settings);
// A printer set up by a printer dialog's answer; nullptr for a cancelled one.
std::unique_ptr<QPrinter> printerFor(const Boxes::FileDialogAnswer &answer);

// Prints text in the application's face at pointSize, tab stops every half inch, page by page
// (the chosen page range only), as many copies as the printer is set to; false when the
// printer cannot start or finish the document.
bool printText(QPrinter &printer, const QString &text, double pointSize);

// The print preview window, a named dialog of the box layer: "Title" and "Painter" (a
// PagePainter that prints the document on the printer it is given, again for each change of the
// page set-up) in; nothing out. A program that offers a preview registers it at start-up.
using PagePainter = std::function<void(QPrinter &)>;
inline const QString kPreviewName = QStringLiteral("frmPrintPreview");
inline constexpr const char *kPreviewTitle = "Title";
inline constexpr const char *kPreviewPainter = "Painter";
void registerPreviewWindow();

} // namespace Printing

Q_DECLARE_METATYPE(Printing::PagePainter)
