#pragma once
// The commands of a letter window's part list that every window shares: the check state's
// question before a part is opened, opening a file with the desktop (never a program), saving a
// part under a name the user chooses, the question before parts are deleted, and the HTML source
// of a part.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class Perivo;

namespace LetterAttachments {

// The boxes carry the title given; an empty one gives the program's (the mail client's letter
// view), the letter windows of the library pass "Perivo".

// Whether a part in check state avp may be opened: a checked clean part opens, an infected one
// is refused ("Данный файл содержит вирусы. Его открывать нельзя!"), any other asks first
// ("Файл может содержать вирусы. Хотите ли вы открыть его?", No preset).
bool mayOpen(const QVariant &avp, const QString &title = {});

// Opens the file (native path) with the desktop's opener. A program (or a file that could run
// code) is never started: the user is told to save it. False when nothing was opened.
bool openFile(const QString &nativePath, const QString &display, const QString &title = {});

enum class SaveResult { Cancelled, Saved, Failed };
// The save dialog for a part ("Сохранение прикреплённого файла", the part's name proposed, in
// initDir); the chosen file gets data() whole, an existing file is replaced. target receives
// the chosen file (Windows path).
SaveResult saveAs(const QString &name, const QString &initDir, const std::function<QByteArray()> &data,
                  QString *target = nullptr);

// "Удалить файл <name>?" for one part, the count for several; true for OK.
bool confirmDelete(const QStringList &names, const QString &title = {});

// The part's bytes as text (NULs dropped) in the long-text window, captioned
// "<name>: Просмотр HTML кода".
void showHtmlSource(Perivo &perivo, const QByteArray &data, const QString &name);

// Whether a part list item's picture key names an HTML page (the HTML source command).
bool isHtmlImage(const QString &imageKey);

} // namespace LetterAttachments
