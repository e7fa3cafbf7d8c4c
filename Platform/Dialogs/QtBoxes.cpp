#include "Platform/Dialogs/QtBoxes.h"
#include "Platform/Dialogs/FileProgressWindow.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/Printing.h"
#include "Platform/Dialogs/ProgramFilter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <algorithm>

namespace Boxes {

namespace {

QString appTitle(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// "Text|*.txt|All|*.*" -> "Text (*.txt);;All (*)". An entry of executable files gets every
// name ("*"); its index (0-based) lands in executableEntry, else -1.
QStringList qtFilters(const QString &vbFilter, int *executableEntry = nullptr)
{
    QStringList out;
    if (executableEntry)
        *executableEntry = -1;
    const QStringList parts = vbFilter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts.at(i + 1);
        if (masks == kExecutableMask) {
            if (executableEntry && *executableEntry < 0)
                *executableEntry = int(out.size());
            masks = QStringLiteral("*");
        }
        masks.replace(u';', u' ');
        masks.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        out << parts.at(i) + QStringLiteral(" (") + masks + u')';
    }
    return out;
}

// The entry of a filter as the dialog names it: whole, or without its masks when the dialog
// hides them.
int filterIndexOf(const QStringList &filters, const QString &shown)
{
    for (int i = 0; i < filters.size(); ++i) {
        const QString &f = filters.at(i);
        if (f == shown || f.left(f.lastIndexOf(QStringLiteral(" ("))) == shown)
            return i;
    }
    return -1;
}

// The listing of a file dialog: sizes, types and dates in ru-RU whatever the machine's locale
// (Qt's own columns follow the system locale), folders first when sorted; while switched on,
// only folders and executable files.
class DialogFiles : public QSortFilterProxyModel {
public:
    enum Column { Name = 0, Size = 1, Type = 2, Modified = 3 };
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setExecutablesOnly(bool on)
    {
        if (on == m_executablesOnly)
            return;
        m_executablesOnly = on;
        invalidateFilter();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || index.column() == Name || !files())
            return QSortFilterProxyModel::data(index, role);
        const QFileInfo info = infoOf(mapToSource(index));
        switch (index.column()) {
        case Size: return info.isDir() ? QString() : dataSize(info.size());
        case Type: return info.isDir() ? QStringLiteral("Папка") : QSortFilterProxyModel::data(index, role);
        case Modified: return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        default: return QSortFilterProxyModel::data(index, role);
        }
    }

    // "900 байт", "1,44 кБ", "4,8 МБ".
    static QString dataSize(qint64 bytes)
    {
        if (bytes < 1024)
            return QLocale().toString(bytes) + QStringLiteral(" байт");
        return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (!m_executablesOnly || !files())
            return true;
        const QFileInfo info = infoOf(files()->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }

    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        if (!files())
            return QSortFilterProxyModel::lessThan(left, right);
        const QFileInfo a = infoOf(left), b = infoOf(right);
        if (a.isDir() != b.isDir())
            return (sortOrder() == Qt::AscendingOrder) == a.isDir();
        switch (left.column()) {
        case Size: return a.size() < b.size();
        case Modified: return a.lastModified() < b.lastModified();
        default: return QString::localeAwareCompare(left.data().toString(), right.data().toString()) < 0;
        }
    }

private:
    const QFileSystemModel *files() const { return qobject_cast<const QFileSystemModel *>(sourceModel()); }
    QFileInfo infoOf(const QModelIndex &source) const { return files()->fileInfo(source); }

    bool m_executablesOnly = false;
};

// Qt's own file dialog (the desktop's would speak the machine's language) over the listing above.
DialogFiles *useDialogFiles(QFileDialog &dlg)
{
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    auto *listing = new DialogFiles(&dlg);
    dlg.setProxyModel(listing);
    // The size, type and date columns as wide as what they show; the names take the rest.
    if (auto *view = dlg.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        header->setMinimumSectionSize(QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("Имя файла")));
        dlg.resize(std::max(dlg.width(), 760), std::max(dlg.height(), 440));
    }
    return listing;
}

} // namespace

namespace {

// The width a window's title bar needs for its caption in a bold 10-point face beside the icon
// and three buttons: the window manager cuts the title of a narrower window.
int titleBarWidth(const QWidget &window)
{
    QFont titleFont = window.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(10);
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + 120;
}

} // namespace

int QtBoxes::msgBox(const QString &prompt, int style, const QString &title)
{
    QMessageBox box;
    // A fixed dialog: a title and a close button, no minimise or maximise.
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                       | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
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
    // Escape and the title bar's close answer with the last button, which is Cancel where there
    // is one (every button has the accept role, so the box would find none of its own).
    box.setEscapeButton(made.back());
    // No narrower than its title needs (the message box sizes itself to its text and buttons).
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    box.exec();
    for (size_t i = 0; i < made.size(); ++i) {
        if (box.clickedButton() == made[i])
            return buttons[i].result;
    }
    return buttons.back().result;
}

namespace {

// The input box, centred as the window system places a new window, or with its top-left corner
// at a point of the screen.
QString runInputBox(const QString &prompt, const QString &title, const QString &defaultText, const QPoint *at)
{
    QInputDialog dlg;
    dlg.setWindowTitle(appTitle(title));
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(QStringLiteral("ОК"));
    dlg.setCancelButtonText(QStringLiteral("Отмена"));
    // As wide as the Windows input box, and wider where the title bar needs it.
    const int width = std::max({dlg.sizeHint().width(), 360, titleBarWidth(dlg)});
    dlg.resize(width, dlg.sizeHint().height());
    if (at)
        dlg.move(*at);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.textValue();
}

} // namespace

QString QtBoxes::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return runInputBox(prompt, title, defaultText, nullptr);
}

QString QtBoxes::inputBoxAt(const QString &prompt, const QString &title, const QString &defaultText, QPoint at)
{
    return runInputBox(prompt, title, defaultText, &at);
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
    case FileDialogRequest::Print: {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dlg(&printer);
        if (!r.title.isEmpty())
            dlg.setWindowTitle(r.title);
        dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dlg.exec() != QDialog::Accepted)
            return a;
        a.cancelled = false;
        a.extra = Printing::settingsOf(printer);
        return a;
    }
    case FileDialogRequest::Folder: {
        QFileDialog dlg(nullptr, r.title, dir);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        useDialogFiles(dlg);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return a;
        a.cancelled = false;
        a.fileName = WinPath::fromNative(dlg.selectedFiles().constFirst());
        return a;
    }
    case FileDialogRequest::Open:
    case FileDialogRequest::Save: {
        QFileDialog dlg(nullptr, r.title, dir);
        dlg.setAcceptMode(r.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(r.kind == FileDialogRequest::Save ? QFileDialog::AnyFile
                        : r.multiSelect                    ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
        int executables = -1;
        const QStringList filters = qtFilters(r.filter, &executables);
        DialogFiles *listing = useDialogFiles(dlg);
        if (executables >= 0) {
            // The entry of programs shows its name alone ("Программы"), not the "*" it lets
            // through: the listing narrows it by permission.
            dlg.setOption(QFileDialog::HideNameFilterDetails, true);
            QObject::connect(&dlg, &QFileDialog::filterSelected, listing, [listing, filters, executables](const QString &f) {
                listing->setExecutablesOnly(filterIndexOf(filters, f) == executables);
            });
        }
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            const int index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex - 1 : 0;
            dlg.selectNameFilter(filters.at(index));
            listing->setExecutablesOnly(index == executables);
        }
        if (!r.fileName.isEmpty())
            dlg.selectFile(WinPath::toNative(r.fileName));
        if (dlg.exec() != QDialog::Accepted)
            return a;
        a.cancelled = false;
        for (const QString &f : dlg.selectedFiles())
            a.fileNames << WinPath::fromNative(f);
        a.fileName = a.fileNames.value(0);
        a.filterIndex = filterIndexOf(filters, dlg.selectedNameFilter()) + 1;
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
    FileProgressWindow::install();
}

} // namespace Boxes
