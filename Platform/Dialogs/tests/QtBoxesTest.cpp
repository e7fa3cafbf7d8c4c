// The Qt box provider's standard dialogs: Russian texts and ru-RU formats, the program picker's listing of
// executable files, and the faces the windows are drawn with.

#include "Platform/Dialogs/Look.h"
#include "Platform/Dialogs/Printing.h"
#include "Platform/Dialogs/ProgramFilter.h"
#include "Platform/Dialogs/QtBoxes.h"

#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QMessageBox>
#include <QTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <utime.h>

namespace {

// Runs act on the modal dialog of type D once it is up (the provider's call blocks meanwhile).
template <class D>
void whenShown(std::function<void(D *)> act)
{
    // The timer lives on the heap because whenShown returns before the dialog exists. It fires
    // later, from the event loop that the blocking call runs, so whenShown has to be called before
    // that call.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // The cast gives null both when no modal window is up and when the one that is up has
        // another type. In either case the next tick, 10 ms later, tries again.
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!d)
            return;
        // Stopped before act runs, since act may run the event loop itself and a live timer would
        // call it a second time. deleteLater is used because the timer is still emitting the
        // signal that runs this lambda.
        timer->stop();
        timer->deleteLater();
        act(d);
    });
    timer->start();
}

// The texts of the push buttons not hidden within w. The mnemonic mark is taken out, so that
// "&Отмена" compares equal to "Отмена".
QStringList buttonTexts(QWidget *w)
{
    QStringList out;
    for (const QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisibleTo(w))
            out << b->text().remove(u'&');
    return out;
}

// The names in the dialog's list below its current folder. They are sorted here by character code,
// so the expected lists do not depend on how the dialog orders its rows.
QStringList shownNames(QFileDialog *d)
{
    // This is the object name Qt gives the list inside its own widget dialog. A dialog without
    // such a child gives an empty list instead of a crash.
    auto *view = d->findChild<QListView *>(QStringLiteral("listView"));
    if (!view)
        return {};
    QStringList names;
    for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i)
        names << view->model()->index(i, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failure here ends
// makeFile, not the test that called it.
void makeFile(const QString &path, bool executable)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // An executable file gets the owner's execute bits on top of what it was created with; the
    // other keeps its permissions as created.
    f.setPermissions(executable ? f.permissions() | QFile::ExeOwner | QFile::ExeUser : f.permissions());
}

} // namespace

// Each callback is armed before its blocking call, notes the button texts while the dialog is up,
// and then rejects it. The texts are compared after the call has returned, along with the
// cancelled answer.
TEST(StandardDialogs, ButtonsSpeakRussian)
{
    Look::installLookAndLanguage();
    Boxes::QtBoxes boxes;
    QStringList fileButtons, colourButtons;
    whenShown<QFileDialog>([&](QFileDialog *d) {
        fileButtons = buttonTexts(d);
        d->reject();
    });
    Boxes::FileDialogRequest open;
    // The request takes its folder as a Windows path, so the native home folder is converted
    // first.
    open.initDir = WinPath::fromNative(TestEnv::home());
    EXPECT_TRUE(boxes.fileDialog(open).cancelled);
    EXPECT_TRUE(fileButtons.contains(QStringLiteral("Открыть"))) << fileButtons.join(u',').toStdString();
    EXPECT_TRUE(fileButtons.contains(QStringLiteral("Отмена"))) << fileButtons.join(u',').toStdString();

    whenShown<QColorDialog>([&](QColorDialog *d) {
        colourButtons = buttonTexts(d);
        d->reject();
    });
    Boxes::FileDialogRequest colour;
    // kind chooses the dialog: left at its default above it brought up a QFileDialog, and Color
    // brings up a QColorDialog. The callback must wait for the matching type, or it would not act
    // and the call would go on blocking.
    colour.kind = Boxes::FileDialogRequest::Color;
    EXPECT_TRUE(boxes.fileDialog(colour).cancelled);
    EXPECT_TRUE(colourButtons.contains(QStringLiteral("Отмена"))) << colourButtons.join(u',').toStdString();
    EXPECT_TRUE(colourButtons.contains(QStringLiteral("Добавить к пользовательским цветам")))
        << colourButtons.join(u',').toStdString();
}

// An input box given a place opens with its top-left corner there; one given none is placed by
// the window system as any new window.
TEST(StandardDialogs, InputBoxOpensAtItsPlace)
{
    Boxes::QtBoxes boxes;
    QPoint shownAt;
    QString title;
    whenShown<QInputDialog>([&](QInputDialog *d) {
        // frameGeometry counts the window's frame, so the corner compared is the outer one and not
        // that of the contents.
        shownAt = d->frameGeometry().topLeft();
        title = d->windowTitle();
        // The box was opened with an empty default text, so the answer compared below can only
        // come from this line.
        d->setTextValue(QStringLiteral("+7 111"));
        d->accept();
    });
    EXPECT_EQ(boxes.inputBoxAt(QStringLiteral("Введите номер телефона"), QStringLiteral("Адресная книга"), QString(),
                               QPoint(311, 207)),
              QStringLiteral("+7 111"));
    EXPECT_EQ(shownAt, QPoint(311, 207));
    EXPECT_EQ(title, QStringLiteral("Адресная книга"));
}

// Escape in a message box answers Cancel where it has one, else its last button, as its close
// box does.
TEST(StandardDialogs, EscapeInAMessageBoxAnswersCancelOrItsLastButton)
{
    // Each row pairs a button set with the answer Escape must give. vbYesNo has no Cancel, so its
    // last button answers and vbNo is expected; vbOKCancel has one, so vbCancel is.
    const struct {
        int style;
        int answer;
    } table[] = {{Boxes::vbOKOnly, Boxes::vbOK},       {Boxes::vbOKCancel, Boxes::vbCancel},
                 {Boxes::vbYesNo, Boxes::vbNo},        {Boxes::vbYesNoCancel, Boxes::vbCancel},
                 {Boxes::vbRetryCancel, Boxes::vbCancel}, {Boxes::vbAbortRetryIgnore, Boxes::vbIgnore}};
    Boxes::QtBoxes boxes;
    for (const auto &row : table) {
        SCOPED_TRACE(row.style);
        bool stayed = false;
        whenShown<QMessageBox>([&stayed](QMessageBox *box) {
            QTest::keyClick(box, Qt::Key_Escape);
            QApplication::processEvents();
            // A box that ignored Escape would block msgBox for good. Clicking its first button
            // lets the call return, and stayed then fails the test with the row's style in the
            // trace.
            if (box->isVisible()) {
                stayed = true;
                box->buttons().constFirst()->click();
            }
        });
        // The icon bit is joined to the button bits in one style number, so the row also shows
        // that the icon does not disturb the choice of buttons.
        const int got = boxes.msgBox(QStringLiteral("Удалить выделенные объекты?"), row.style | Boxes::vbQuestion, QString());
        EXPECT_FALSE(stayed);
        EXPECT_EQ(got, row.answer);
    }
}

// A message box is a fixed dialog: no minimise or maximise button, its size not to be changed.
TEST(StandardDialogs, AMessageBoxIsAFixedDialog)
{
    Boxes::QtBoxes boxes;
    Qt::WindowFlags flags;
    bool fixed = false;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        // Flags and sizes are copied out while the box is up; after msgBox returns there is no box
        // left to ask.
        flags = box->windowFlags();
        // Qt holds a window at one size when its minimum and maximum sizes are equal, so this
        // comparison stands for "cannot be resized".
        fixed = box->minimumSize() == box->maximumSize();
        box->buttons().constFirst()->click();
    });
    boxes.msgBox(QStringLiteral("Готово"), Boxes::vbOKOnly, QString());
    // The window manager draws only the buttons asked for.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    // The mask joins both buttons, so the check fails when either one of them is set.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(fixed);
}

// A message box with a short text is as wide as its title needs, so that the window manager
// shows the title whole.
TEST(StandardDialogs, AMessageBoxIsAsWideAsItsTitle)
{
    Boxes::QtBoxes boxes;
    const QString title = QStringLiteral("Переименование проекта или файла");
    int width = 0, needed = 0;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        // The width needed is the title measured in bold at 10 points plus 120 pixels. The prompt
        // is kept to "Да?" so that the text cannot make the box wide by itself.
        QFont bold = box->font();
        bold.setBold(true);
        bold.setPointSizeF(10);
        needed = QFontMetrics(bold).horizontalAdvance(title) + 120;
        width = box->width();
        box->buttons().constLast()->click();
    });
    boxes.msgBox(QStringLiteral("Да?"), Boxes::vbYesNo | Boxes::vbExclamation, title);
    // Guards the measurement: a font that gave the title no width would leave needed at 120, and
    // the next check would then say nothing about the title.
    EXPECT_GT(needed, 120);
    EXPECT_GE(width, needed);
}

// The printer dialog answers what the user set in it; Escape cancels.
TEST(StandardDialogs, PrinterDialogAnswersCopiesAndTheOutputFile)
{
    Look::installLookAndLanguage();
    Boxes::QtBoxes boxes;
    Boxes::FileDialogRequest print;
    print.kind = Boxes::FileDialogRequest::Print;
    const QString pdf = TestEnv::home() + QStringLiteral("/письмо.pdf");
    QStringList buttons;
    QString title;
    whenShown<QPrintDialog>([&](QPrintDialog *d) {
        buttons = buttonTexts(d);
        title = d->windowTitle();
        // The children are found by the object names Qt's print dialog gives them. The null checks
        // come before use, so a dialog built differently fails the test instead of crashing it.
        auto *copies = d->findChild<QSpinBox *>(QStringLiteral("copies"));
        ASSERT_NE(copies, nullptr);
        copies->setValue(3);
        auto *printers = d->findChild<QComboBox *>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        printers->setCurrentIndex(printers->count() - 1);  // the PDF file, after the printers
        auto *file = d->findChild<QLineEdit *>(QStringLiteral("filename"));
        ASSERT_NE(file, nullptr);
        file->setText(pdf);
        d->accept();
    });
    const Boxes::FileDialogAnswer a = boxes.fileDialog(print);
    EXPECT_TRUE(buttons.contains(QStringLiteral("Печать"))) << buttons.join(u',').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Отмена"))) << buttons.join(u',').toStdString();
    EXPECT_EQ(title, QStringLiteral("Печать"));
    ASSERT_FALSE(a.cancelled);
    // The settings come back in the answer's extra map under the keys that Printing declares, and
    // printerFor below is given the same answer to build a printer from.
    EXPECT_EQ(a.extra.value(QLatin1String(Printing::kCopies)).toInt(), 3);
    EXPECT_EQ(a.extra.value(QLatin1String(Printing::kOutputFileName)).toString(), pdf);
    const std::unique_ptr<QPrinter> printer = Printing::printerFor(a);
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer->copyCount(), 3);

    // The same request is shown again, this time left by Escape. A cancelled answer must give no
    // printer, so a caller can test the pointer alone.
    whenShown<QPrintDialog>([](QPrintDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    const Boxes::FileDialogAnswer cancelled = boxes.fileDialog(print);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(Printing::printerFor(cancelled));
}

// The folder holds one subfolder and four files, two of them executable. The programs entry must
// therefore show three names and the entry for everything five, and the waits below count on these
// numbers.
TEST(StandardDialogs, ProgramPickerListsExecutableFiles)
{
    const QString dir = TestEnv::makeDir(QStringLiteral("Программы"));
    TestEnv::makeDir(QStringLiteral("Программы/bin"));
    makeFile(dir + QStringLiteral("/run.sh"), true);
    makeFile(dir + QStringLiteral("/tool"), true);
    makeFile(dir + QStringLiteral("/notes.txt"), false);
    // The name ends in .exe but the file has no execute bit, so it must stay out of the programs:
    // the permission decides, not the extension.
    makeFile(dir + QStringLiteral("/setup.exe"), false);

    Boxes::QtBoxes boxes;
    QStringList shown, shownAll;
    QString entry;
    whenShown<QFileDialog>([&](QFileDialog *d) {
        (void)QTest::qWaitFor([&] { return shownNames(d).size() >= 3; }, 5000);
        // The listing is filled while the event loop runs, and three rows may be there before the
        // rest. The extra wait gives unwanted rows time to arrive, so that shown would contain
        // them.
        QTest::qWait(50);
        shown = shownNames(d);
        auto *combo = d->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        entry = combo->currentText();
        // The user picks the second entry, which lists everything.
        QTest::keyClick(combo, Qt::Key_Down);
        (void)QTest::qWaitFor([&] { return shownNames(d).size() >= 5; }, 5000);
        shownAll = shownNames(d);
        // The first entry is picked again before accepting, as the answer's filterIndex is
        // expected to be 1.
        QTest::keyClick(combo, Qt::Key_Up);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames(d).size() == 3; }, 5000)) << "back to the programs";
        // A bare name is typed and Return pressed; the dialog completes it with the folder it
        // shows, which is why the answer is compared with the full path.
        d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("tool"));
        QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    });
    Boxes::FileDialogRequest r;
    r.initDir = WinPath::fromNative(dir);
    // The filter is a row of texts and patterns parted by "|". The part added here makes the
    // second entry, the one the Down key reaches.
    r.filter = Boxes::programFilter() + QStringLiteral("|Все файлы|*.*");
    const Boxes::FileDialogAnswer a = boxes.fileDialog(r);
    EXPECT_EQ(shown, QStringList({"bin", "run.sh", "tool"}));
    EXPECT_EQ(entry, QStringLiteral("Программы"));
    EXPECT_EQ(shownAll, QStringList({"bin", "notes.txt", "run.sh", "setup.exe", "tool"}));
    ASSERT_FALSE(a.cancelled);
    EXPECT_EQ(a.fileName, WinPath::fromNative(dir + QStringLiteral("/tool")));
    // Entries count from 1, so the programs entry, first in the filter, answers 1.
    EXPECT_EQ(a.filterIndex, 1);
}

TEST(WindowFaces, TahomaEightPointStandsForTheWindowsDialogFace)
{
    // Without the font the comparisons below would measure whatever face the machine puts in its
    // place, so the test ends here and names the folder searched.
    ASSERT_TRUE(Look::loadFonts()) << "no Tahoma in " << Look::fontFolder().toStdString();
    const QFont window = Look::windowFont();
    // QFontInfo tells the face really used after substitution, while QFont itself would only
    // repeat the name asked for.
    EXPECT_EQ(QFontInfo(window).family(), QStringLiteral("Tahoma"));
    EXPECT_DOUBLE_EQ(window.pointSizeF(), 8);
    for (const char *name : {"MS Sans Serif", "MS Shell Dlg 2"})
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(name), 8)).family(), QStringLiteral("Tahoma")) << name;
    // A bold caption in the window face is drawn heavier than a plain one.
    QFont bold = window;
    bold.setBold(true);
    // Adds up the darkness of the drawn text: a white pixel counts 0, a black one 255, and the
    // grey edges of letters something between. Bold strokes are wider and so give a larger sum.
    const auto ink = [](const QFont &font) {
        QImage image(240, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(font);
        p.drawText(4, 18, QStringLiteral("Имя ящика: Work"));
        p.end();
        qint64 dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += 255 - qGray(image.pixel(x, y));
        return dark;
    };
    // Bold must be darker by more than a fifth: a plain sum of 10000 asks for more than 12000. A
    // face that merely repeated the plain one would fail.
    EXPECT_GT(ink(bold), ink(window) * 12 / 10);
    EXPECT_TRUE(QFontDatabase::hasFamily(QStringLiteral("Small Fonts")));
}

namespace {

// The detail columns of the dialog's listing, by name: size, type, date.
std::map<QString, QStringList> detailRows(QFileDialog *d)
{
    // Keyed by the name in column 0, so the checks do not depend on row order. Without a tree view
    // the map stays empty.
    std::map<QString, QStringList> rows;
    auto *view = d->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return rows;
    const QAbstractItemModel *m = view->model();
    for (int i = 0; i < m->rowCount(view->rootIndex()); ++i) {
        QStringList cells;
        for (int c = 1; c <= 3; ++c)
            cells << m->index(i, c, view->rootIndex()).data().toString();
        rows[m->index(i, 0, view->rootIndex()).data().toString()] = cells;
    }
    return rows;
}

} // namespace

// The suite runs with the machine's locale C (LANG=C, no LC_ALL): what the user reads is ru-RU
// all the same.
TEST(RussianFormats, DatesNumbersAndFileTypesAreRussianOnAMachineWithoutRussian)
{
    Look::installLookAndLanguage();
    // Day 28 cannot be read as a month, so a wrong order of day and month shows at once. The hour
    // 9 checks the leading zero.
    const QDateTime when(QDate(2026, 12, 28), QTime(9, 5));
    // The shown texts are worked out while the table is built, so the language must be installed
    // before it. The grouped number is expected with a no-break space, not a plain one.
    const struct {
        const char *what;
        QString shown, expected;
    } cases[] = {
        {"short date", QLocale().toString(when.date(), QLocale::ShortFormat), QStringLiteral("28.12.2026")},
        {"date and time", QLocale().toString(when, QLocale::ShortFormat), QStringLiteral("28.12.2026 09:05")},
        {"long date", QLocale().toString(when.date(), QLocale::LongFormat), QStringLiteral("понедельник, 28 декабря 2026 г.")},
        {"grouped number", QLocale().toString(1477), QStringLiteral("1\u00a0477")},
        {"fraction", QLocale().toString(1.5), QStringLiteral("1,5")},
        {"file type", QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(), QStringLiteral("Текстовый документ")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.what;
}

// The file dialog's listing: Russian type names, sizes in bytes and kilobytes with a decimal
// comma, dates as ru-RU writes them; folders before files whichever column sorts.
TEST(StandardDialogs, FileListingSpeaksRussian)
{
    Look::installLookAndLanguage();
    const QString dir = TestEnv::makeDir(QStringLiteral("Документы"));
    TestEnv::makeDir(QStringLiteral("Документы/Архив"));
    const QDateTime when(QDate(2026, 12, 28), QTime(9, 5));
    // The sizes lie on both sides of 1024: 900 stays in bytes, while 1477 / 1024 = 1.442 and is
    // shown as "1,44 кБ".
    for (const auto &[name, size] : {std::pair{"notes.txt", 900}, std::pair{"report.txt", 1477}}) {
        QFile f(dir + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }
    // The times are set after the files are written and closed, as writing would change them
    // again. The folder gets the same time, so one date fits the three rows.
    const utimbuf times{when.toSecsSinceEpoch(), when.toSecsSinceEpoch()};
    for (const char *name : {"Архив", "notes.txt", "report.txt"})
        ASSERT_EQ(::utime(QFile::encodeName(dir + u'/' + QString::fromUtf8(name)).constData(), &times), 0) << name;

    Boxes::QtBoxes boxes;
    std::map<QString, QStringList> rows;
    QStringList bySize;
    whenShown<QFileDialog>([&](QFileDialog *d) {
        (void)QTest::qWaitFor([&] { return detailRows(d).size() >= 3; }, 5000);
        // The cells are copied before the sort below and compared after the call, when the dialog
        // has been closed.
        rows = detailRows(d);
        auto *view = d->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (view) {
            // No cell of the size, type and date columns is cut.
            QTest::qWait(50);
            const QFontMetrics fm(view->font());
            for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i)
                for (int c = 1; c <= 3; ++c) {
                    const QString text = view->model()->index(i, c, view->rootIndex()).data().toString();
                    EXPECT_GE(view->header()->sectionSize(c), fm.horizontalAdvance(text)) << text.toStdString();
                }
            // Sorted by size from the largest: 1477 comes before 900, and the folder must still
            // lead although its size cell is empty.
            view->sortByColumn(1, Qt::DescendingOrder);
            for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i)
                bySize << view->model()->index(i, 0, view->rootIndex()).data().toString();
        }
        d->reject();
    });
    Boxes::FileDialogRequest open;
    open.initDir = WinPath::fromNative(dir);
    EXPECT_TRUE(boxes.fileDialog(open).cancelled);
    const QString date = QStringLiteral("28.12.2026 09:05");
    EXPECT_EQ(rows[QStringLiteral("Архив")], QStringList({QString(), QStringLiteral("Папка"), date}));
    EXPECT_EQ(rows[QStringLiteral("notes.txt")], QStringList({QStringLiteral("900 байт"), QStringLiteral("Текстовый документ"), date}));
    EXPECT_EQ(rows[QStringLiteral("report.txt")], QStringList({QStringLiteral("1,44 кБ"), QStringLiteral("Текстовый документ"), date}));
    EXPECT_EQ(bySize, QStringList({"Архив", "report.txt", "notes.txt"}));
}
