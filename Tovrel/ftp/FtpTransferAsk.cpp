/*
 * Builds the question asked when a transfer's target already exists, turns the button pressed into
 * a Conflict, and formats status, time and speed for display. A question runs from ask through
 * conflictSetup to the box layer, and the button number comes back through answerOf. Both must get
 * the same batch flag, because button 3 changes its meaning with it. The text functions keep no
 * state and depend on their arguments alone.
 */
#include "Tovrel/ftp/FtpTransferAsk.h"

#include "Platform/Core/Boxes.h"
#include "Tovrel/ftp/FtpNames.h"
#include "Tovrel/panels/FileNameInput.h"

#include <QLocale>

namespace FtpTransferAsk {

namespace {

constexpr int kOneRowTwips = 1575;
constexpr int kTwoRowsTwips = 2070;

} // namespace

DlgFO::Setup conflictSetup(const ConflictAsk &a)
{
    DlgFO::Setup s = DlgFO::Setup::design();
    s.label = QStringLiteral("Файл\r\n") + a.shownName + QStringLiteral("\r\nуже существует");
    s.picture = a.iconPath.isEmpty() ? QString() : QStringLiteral("file");
    s.picturePath = a.iconPath;
    // The button arrays count from 0 while cmdDefault and cancelButton count from 1: visible[0] is
    // button 1, and captions[2] below is button 3.
    s.visible[0] = a.canResume;
    s.cmdDefault = a.canResume ? 1 : 2;
    if (a.batch) {
        s.heightTwips = kTwoRowsTwips;
        s.cancelButton = 8;
    } else {
        s.captions[2] = QStringLiteral("Отменить");
        s.cancelButton = 3;
        s.heightTwips = kOneRowTwips;
        // Index 4 is button 5, so only buttons 1 to 4 can show in the lower, one-row window.
        for (int i = 4; i < DlgFO::kButtons; ++i)
            s.visible[i] = false;
    }
    return s;
}

Conflict answerOf(int n, bool batch)
{
    switch (n) {
    case 1:
        return Conflict::Resume;
    case 2:
        return Conflict::Replace;
    case 3:
        return batch ? Conflict::Skip : Conflict::Cancel;
    case 4:
        return Conflict::Rename;
    // One file's setup hides buttons 6 and 7; if their numbers arrive all the same, they fall back
    // to the one-file answers.
    case 6:
        return batch ? Conflict::ReplaceAll : Conflict::Replace;
    case 7:
        return batch ? Conflict::SkipAll : Conflict::Cancel;
    default:
        return Conflict::Cancel;
    }
}

ConflictReply ask(const ConflictAsk &a)
{
    const int n = DlgFO::cmdNumber(Boxes::Dialog(DlgFO::kName, DlgFO::toArguments(conflictSetup(a))));
    ConflictReply r{answerOf(n, a.batch), {}};
    // Whatever button number comes back, the caller does not get Resume for a file it declared not
    // resumable.
    if (r.answer == Conflict::Resume && !a.canResume)
        r.answer = Conflict::Cancel;
    if (r.answer == Conflict::Rename) {
        // The name and the extension in fields of their own, the shown name's proposed.
        const qsizetype dot = a.shownName.lastIndexOf(u'.');
        // Only a dot after the first character splits: "a.tar.gz" proposes "a.tar" and "gz", while
        // ".profile" stays whole with an empty extension.
        r.newName = dot > 0 ? a.shownName.left(dot) : a.shownName;
        r.newExt = dot > 0 ? a.shownName.mid(dot + 1) : QString();
        if (!FileNameInput::InputFileNameAndExt(QStringLiteral("Введите имя файла"), QStringLiteral("Ввод нового имени файла"),
                                                a.iconPath, r.newName, r.newExt, QString()))
            r.answer = Conflict::Cancel;
    }
    return r;
}

QString statusText(quint32 status)
{
    switch (status) {
    case WinInet::INTERNET_STATUS_SENDING_REQUEST:
        return QStringLiteral("Передача данных");
    case WinInet::INTERNET_STATUS_REQUEST_SENT:
        return QStringLiteral("Передача завершена");
    case WinInet::INTERNET_STATUS_RECEIVING_RESPONSE:
        return QStringLiteral("Приём данных");
    case WinInet::INTERNET_STATUS_RESPONSE_RECEIVED:
        return QStringLiteral("Приём завершён");
    default:
        return {};
    }
}

QString durationText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    const qint64 rest = seconds % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(rest / 3600, 2, 10, QLatin1Char('0'))
        .arg((rest / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(rest % 60, 2, 10, QLatin1Char('0'));
}

QString restTimeText(qint64 r)
{
    // Days only past 24 hours; 24 hours and some minutes are a time of day that begins anew.
    const qint64 h = r / 3600;
    // Whole days drop the hours left over: 49 hours give 2 days.
    const qint64 d = h > 24 ? h / 24 : 0;
    if (d != 0)
        return QStringLiteral("Осталось: ") + QString::number(d) + QStringLiteral(" дней ");
    return QStringLiteral("Осталось: ") + durationText(r);
}

QString remainingText(qint64 left, double bytesPerSecond)
{
    // Keeps the division below from a zero speed. Fractions of a second are cut: 1000 bytes at 300
    // a second give 3 seconds.
    if (bytesPerSecond <= 0 || left < 0)
        return QStringLiteral("Осталось: Не известно");
    return restTimeText(qint64(double(left) / bytesPerSecond));
}

QString speedText(double bytesPerSecond)
{
    const QLocale ru(QLocale::Russian);
    if (bytesPerSecond >= 1024)
        return ru.toString(bytesPerSecond / 1024, 'f', 2) + QStringLiteral(" кБ/с");
    return ru.toString(qint64(bytesPerSecond)) + QStringLiteral(" Б/с");
}

} // namespace FtpTransferAsk
