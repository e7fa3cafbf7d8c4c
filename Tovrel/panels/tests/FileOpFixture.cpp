/*
 * Builds a main window for each test and lets the test fill its panels by hand. SetUp shows the
 * window and empties the panel name tables, which live outside it; place sets a panel's folders
 * and reads their Newname.dat files into its table; row adds a row that may point into that table
 * by an index from 1. Tests therefore write Newname.dat records first, then call place, then
 * recordOf and row. TearDown destroys the window before it clears the tables and the application
 * path.
 */
#include "Tovrel/panels/tests/FileOpFixture.h"

#include "Tovrel/main/ShellStartup.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/services/ShellNames.h"
#include "tests/support/TestEnv.h"

#include <QApplication>

void FileOpFixture::SetUp()
{
    const QString app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
    QuentaSettings::setAppPath(app);
    m_form = std::make_unique<Form1>();
    m_form->setAppPath(app);
    // The flag is read here, so a derived fixture has to set it before SetUp runs, for example in
    // its constructor.
    if (m_installStartUp)
        ShellStartup::install(*m_form);
    m_form->show();
    m_form->setWidth(12000);
    m_form->setHeight(8000);
    m_form->Frame2()->show();
    QApplication::processEvents();
    for (int n = 1; n <= 4; ++n) {
        Forms::ListView *list = lv(n);
        // Columns are only topped up to ColumnCount, so that row can write sub-items up to number
        // 6.
        while (list->ColumnHeaders().Count() < Panels::ColumnCount)
            list->ColumnHeaders().Add(0, {}, QStringLiteral("c"), 100);
        ShellNames::panelTable(n).clear();
    }
}

void FileOpFixture::TearDown()
{
    m_form.reset();
    for (int n = 1; n <= 4; ++n)
        ShellNames::panelTable(n).clear();
    QuentaSettings::setAppPath(QString());
}

QString FileOpFixture::win(const QString &relative)
{
    return WinPath::fromNative(native(relative));
}

QString FileOpFixture::native(const QString &relative)
{
    return TestEnv::home() + QLatin1Char('/') + relative;
}

// Reads the folder's file on disk and not the panel's table, so it sees records written after
// place.
QString FileOpFixture::displayName(const QString &folder, const QString &winName, const QString &winExtension)
{
    QString name, ext;
    qint32 type = -1;
    if (!ShellNames::nnLookupInFolder(win(folder), winName, winExtension, name, ext, type))
        return {};
    return name;
}

// Creates the main folder but not the alternative ones, and leaves the panel's rows alone. Any n
// other than 1 sets Path4.
void FileOpFixture::place(int n, const QString &folder, const QStringList &alt)
{
    TestEnv::makeDir(folder);
    (n == 1 ? m_form->state().Path1 : m_form->state().Path4) = win(folder);
    QStringList altWin;
    for (const QString &a : alt)
        altWin << win(a);
    panels().panel[n].altFolders = altWin;
    NameTable &table = ShellNames::panelTable(n);
    table.clear();
    const QStringList folders = QStringList{folder} + alt;
    // The position k is the folder number stored with the records: 0 for the main folder, 1 for
    // the first alternative.
    for (int k = 0; k < folders.size(); ++k)
        ShellNames::nnReadTable(win(folders.at(k)) + QStringLiteral("\\Newname.dat"), table, k);
}

Forms::ListItem *FileOpFixture::row(int n, const QString &text, const QString &kind, const QString &type, int alt,
                                    int tableIndex, bool selected)
{
    Forms::ListItem *item = lv(n)->ListItems().Add(0, {}, text, kind, kind);
    item->setSubItems(1, type);
    item->setSubItems(5, QString::number(alt));
    if (tableIndex > 0)
        item->setSubItems(6, QString::number(tableIndex));
    item->setSelected(selected);
    return item;
}

QStringList FileOpFixture::texts(int n)
{
    QStringList out;
    for (Forms::ListItem *item : lv(n)->ListItems())
        out << item->Text();
    out.sort();
    return out;
}

Forms::ListItem *FileOpFixture::find(int n, const QString &text)
{
    for (Forms::ListItem *item : lv(n)->ListItems())
        if (item->Text() == text)
            return item;
    return nullptr;
}

// Records marked Skipped are passed over. The record at position 0 gives 1, which leaves 0 free
// for "none".
int FileOpFixture::recordOf(int n, const QString &winName, const QString &winExtension)
{
    const NameTable &table = ShellNames::panelTable(n);
    for (int i = 0; i < table.size(); ++i)
        if (table.at(i).WinName == winName && table.at(i).WinExtension == winExtension && !table.at(i).Skipped)
            return i + 1;
    return 0;
}
