#pragma once
// One file fetched from an address (http, https, ftp) into a local file through the internet
// layer. The bytes go to a temporary file beside the target, which takes the target's name only
// when the whole file has come: a failed or cancelled transfer leaves no partial file and keeps
// an existing file of that name as it was.

#include <QString>
#include <functional>

namespace FileDownload {

enum class Result { Done, Failed, Cancelled };

// keepGoing(received, total) is asked while the transfer runs (total -1 while unknown); false
// cancels it. error receives the reason of a failure. An ftp:// address without a user logs
// in as "anonymous" with anonymousPassword (when given).
Result fetch(const QString &url, const QString &nativeTarget, const std::function<bool(qint64, qint64)> &keepGoing,
             QString *error = nullptr, const QString &anonymousPassword = {});

} // namespace FileDownload
