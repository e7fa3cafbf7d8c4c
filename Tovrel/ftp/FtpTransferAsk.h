#pragma once
// What a transfer asks and shows: the conflict window frmDlgFO set up for a file that exists at
// the target, the rename that follows it, and the texts of the transfer's progress (elapsed and
// remaining time, speed). No windows of its own: the question goes through the box layer.

#include "NewNameTable/DlgFO.h"
#include "Tovrel/ftp/FtpSite.h"

#include <QString>

namespace FtpTransferAsk {

// The conflict window for `ask`: "Докачать" only where a resume can go on (then it is the
// default, otherwise "Заменить"); one file shows the upper row with "Отменить" (Esc), a batch
// both rows.
DlgFO::Setup conflictSetup(const ConflictAsk &ask);
// The answer of a button of that window (0, a closed window, counts as "Отмена"). The single
// file's "Отменить" cancels.
Conflict answerOf(int cmdNumber, bool batch);
// Asks through the box layer; "Переименовать" asks for the new name at once ("" cancels it).
ConflictReply ask(const ConflictAsk &ask);

// The text of a connection's status code: "Передача данных", "Передача завершена",
// "Приём данных", "Приём завершён"; "" for any other.
QString statusText(quint32 status);
// The time of day made of the hours, minutes and seconds, "чч:мм:сс": a time counts modulo one
// day (25 hours read "01:00:00").
QString durationText(qint64 seconds);
// "Осталось: " and the time left of `seconds`: its days alone (" дней ") once the hours are more
// than 24, else the time of day made of them (24 hours 30 minutes read "00:30:00").
QString restTimeText(qint64 seconds);
// The same for `left` bytes at `bytesPerSecond`; "Не известно" without a speed.
QString remainingText(qint64 left, double bytesPerSecond);
// " Б/с" below 1024 bytes a second, " кБ/с" with two decimals from there on (ru-RU digits).
QString speedText(double bytesPerSecond);

} // namespace FtpTransferAsk
