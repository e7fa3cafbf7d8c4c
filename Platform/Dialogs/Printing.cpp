/*
 * Carries print settings between a QPrinter and a plain map, prints text and shows a preview. The
 * map from settingsOf() travels in a dialog answer; printerFor() applies it to a new printer,
 * which printText() can then draw on. The preview does not use the map: it is opened by name
 * through the box layer and has the caller's painter draw the pages.
 */
#include "Platform/Dialogs/Printing.h"

#include <QApplication>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextOption>

namespace Printing {

QVariantMap settingsOf(const QPrinter &printer)
{
    QVariantMap m;
    m.insert(QLatin1String(kCopies), printer.copyCount());
    m.insert(QLatin1String(kPrinterName), printer.printerName());
    // The file name is stored for PDF output only, since its presence alone makes applySettings()
    // choose PDF.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        m.insert(QLatin1String(kOutputFileName), printer.outputFileName());
    if (printer.printRange() == QPrinter::PageRange) {
        m.insert(QLatin1String(kFromPage), printer.fromPage());
        m.insert(QLatin1String(kToPage), printer.toPage());
    }
    m.insert(QLatin1String(kLandscape), printer.pageLayout().orientation() == QPageLayout::Landscape);
    return m;
}

void applySettings(QPrinter &printer, const QVariantMap &m)
{
    const QString file = m.value(QLatin1String(kOutputFileName)).toString();
    // The file is tested first because settingsOf() stores a printer name beside it, and that name
    // must not win over the PDF file.
    if (!file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    } else if (const QString name = m.value(QLatin1String(kPrinterName)).toString(); !name.isEmpty()) {
        printer.setPrinterName(name);
    }
    // A missing count, zero or text that is no number all give one copy.
    printer.setCopyCount(qMax(1, m.value(QLatin1String(kCopies), 1).toInt()));
    const int from = m.value(QLatin1String(kFromPage)).toInt(), to = m.value(QLatin1String(kToPage)).toInt();
    // Missing page keys read as 0 and leave the printer's range alone, as does a reversed range
    // such as 5 to 3.
    if (from > 0 && to >= from) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
    // Without the key the printer keeps its orientation; reading the missing value as false would
    // force portrait.
    if (m.contains(QLatin1String(kLandscape)))
        printer.setPageOrientation(m.value(QLatin1String(kLandscape)).toBool() ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
}

std::unique_ptr<QPrinter> printerFor(const Boxes::FileDialogAnswer &answer)
{
    if (answer.cancelled)
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    applySettings(*printer, answer.extra);
    return printer;
}

bool printText(QPrinter &printer, const QString &text, double pointSize)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&printer);  // points at the printer's resolution
    QFont face = QApplication::font();
    face.setPointSizeF(pointSize);
    doc.setDefaultFont(face);
    // The page rectangle used below already leaves out the printer's margins, so the document adds
    // none.
    doc.setDocumentMargin(0);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The layout scales tab stops from the screen's resolution to the printer's.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Half an inch in screen units: 96 dots per inch give 48, which a 1200 dpi printer gets as
    // 600.
    option.setTabStopDistance((screen ? qRound(screen->logicalDotsPerInchY()) : 100) / 2.0);
    doc.setDefaultTextOption(option);
    doc.setPlainText(text);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    // The page size splits the text into pages, so it has to be set before the pages are counted.
    doc.setPageSize(page);

    int first = 1, last = doc.pageCount();
    // The range is cut to the document: pages 2 to 9 of five print as 2 to 5, while 7 to 9 leave
    // the loop nothing to draw.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qMax(first, printer.fromPage());
        last = qMin(last, printer.toPage());
    }
    // A printer that makes copies itself gets one; a PDF file gets each copy written out.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    bool firstPage = true;
    for (int c = 0; c < copies; ++c) {
        for (int i = first; i <= last; ++i) {
            // begin() has already opened the first page, so a new one is asked for only between
            // pages, including from one copy to the next.
            if (!firstPage && !printer.newPage())
                return false;
            firstPage = false;
            // The document's pages lie one below another. With a height of 1000, page 3 starts at
            // 2000, and the shift by -2000 brings it to the top of the sheet.
            const QRectF view(0, (i - 1) * page.height(), page.width(), page.height());
            painter.save();
            painter.translate(0, -view.top());
            doc.drawContents(&painter, view);
            painter.restore();
        }
    }
    return painter.end();
}

void registerPreviewWindow()
{
    Boxes::registerDialog(kPreviewName, [](const QVariantMap &arguments) {
        const PagePainter paint = arguments.value(QLatin1String(kPreviewPainter)).value<PagePainter>();
        QPrinter printer(QPrinter::HighResolution);
        // The preview keeps a pointer to the printer, so the printer is declared first and
        // destroyed last.
        QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
        const QString title = arguments.value(QLatin1String(kPreviewTitle)).toString();
        if (!title.isEmpty())
            preview.setWindowTitle(title);
        // A missing painter arrives as an empty function, and calling that would throw, hence the
        // check inside.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [paint](QPrinter *p) {
            if (paint && p)
                paint(*p);
        });
        preview.exec();
        return QVariantMap();
    });
}

} // namespace Printing
