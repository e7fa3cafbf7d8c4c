/*
 * Carries out the part commands of the letter windows, mostly as a question followed by one
 * action. The decisions come from elsewhere: LetterParts::openCheck judges the check state and
 * Html::isProgramFile the file type. mayOpen only asks and openFile does not consult the check
 * state, so a caller has to call mayOpen first. Paths are native on disk and in Windows form for
 * the dialog and the shell, and are converted in between.
 */
#include "Perivo/LetterAttachments.h"

#include "Perivo/LetterParts.h"
#include "Perivo/Perivo.h"
#include "Perivo/formats/MailCodePage.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Html/HtmlLinks.h"
#include "Platform/Process/Process.h"

namespace LetterAttachments {

bool mayOpen(const QVariant &avp, const QString &title)
{
    switch (LetterParts::openCheck(avp)) {
    case LetterParts::OpenCheck::Refuse:
        Boxes::MsgBox(QStringLiteral("Данный файл содержит вирусы. Его открывать нельзя!"), Boxes::vbCritical, title);
        return false;
    case LetterParts::OpenCheck::AskVirus:
        // No is preset, so pressing Enter without reading does not open the part.
        return Boxes::MsgBox(QStringLiteral("Файл может содержать вирусы. Хотите ли вы открыть его?"),
                             Boxes::vbYesNo | Boxes::vbDefaultButton2, title)
               == Boxes::vbYes;
    case LetterParts::OpenCheck::Go:
        break;
    }
    return true;
}

bool openFile(const QString &nativePath, const QString &display, const QString &title)
{
    if (Html::isProgramFile(nativePath)) {
        Boxes::MsgBox(QStringLiteral("Файл \"") + display
                          + QStringLiteral("\" является программой. Программы из писем не запускаются; "
                                           "сохраните файл, если он вам нужен."),
                      Boxes::vbExclamation, title);
        return false;
    }
    return Proc::ShellOpen(WinPath::fromNative(nativePath));
}

SaveResult saveAs(const QString &name, const QString &initDir, const std::function<QByteArray()> &data, QString *target)
{
    Boxes::FileDialogRequest req;
    req.kind = Boxes::FileDialogRequest::Save;
    req.fileName = name;
    req.initDir = initDir;
    req.title = QStringLiteral("Сохранение прикреплённого файла");
    req.filter = QStringLiteral("Все файлы (*.*)|*.*");
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(req);
    if (a.cancelled || a.fileName.isEmpty())
        return SaveResult::Cancelled;
    // Set before the write, so target also names the file when the result is Failed; on Cancelled
    // it keeps its old value. data() is called only after a file was chosen, so a cancelled dialog
    // costs no read.
    if (target)
        *target = a.fileName;
    return LetterParts::writePart(WinPath::toNative(a.fileName), data()) ? SaveResult::Saved : SaveResult::Failed;
}

bool confirmDelete(const QStringList &names, const QString &title)
{
    if (names.isEmpty())
        return false;
    // One name is shown in full, several only as a number: three names give "(3 шт.)".
    const QString prompt = names.size() == 1 ? QStringLiteral("Удалить файл \r\n") + names.first() + u'?'
                                             : QStringLiteral("Удалить выделенные файлы (") + QString::number(names.size())
                                                   + QStringLiteral(" шт.)? ");
    return Boxes::MsgBox(prompt, Boxes::vbOKCancel | Boxes::vbExclamation | Boxes::vbDefaultButton2, title) == Boxes::vbOK;
}

void showHtmlSource(Perivo &perivo, const QByteArray &data, const QString &name)
{
    QString text = MailCodePage::fromAnsi(data);
    text.remove(QChar(0));
    perivo.msgbox1(text, false, name + QStringLiteral(": Просмотр HTML кода"));
}

bool isHtmlImage(const QString &imageKey)
{
    QString key = imageKey.toLower();
    if (key.startsWith(u'.'))
        key.remove(0, 1);
    static const QStringList html = {QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("phtml"),
                                     QStringLiteral("php"), QStringLiteral("asp"), QStringLiteral("shtml")};
    return html.contains(key);
}

} // namespace LetterAttachments
