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

// "чч:мм:сс", with the days in front once a day has passed ("1 дн. 02:00:00").
// The text of a connection's status code: "Передача данных", "Передача завершена",
// "Приём данных", "Приём завершён"; "" for any other.
QString statusText(quint32 status);
QString durationText(qint64 seconds);
// "Осталось: " and the time left for `left` bytes at `bytesPerSecond`; "Не известно" without a speed.
QString remainingText(qint64 left, double bytesPerSecond);
// " Б/с" below 1024 bytes a second, " кБ/с" with two decimals from there on (ru-RU digits).
QString speedText(double bytesPerSecond);

} // namespace FtpTransferAsk
