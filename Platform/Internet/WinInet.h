#pragma once
// The internet functions: FTP and HTTP through handles, the connected (online/offline) state,
// the last error and the server's last reply, and the status callback.
//
// Every call is synchronous: it returns when the server has answered, and the status callback
// of the handle runs on the calling thread during the call. FTP and HTTP go through libcurl;
// every call has a time-out (connect, server reply, and a stalled transfer), so a dropped
// connection ends the call with an error. Passwords are never put into a URL or a log. FTP
// connections use explicit TLS whenever the server offers it (the certificate checked), and a
// folder's listing is bounded (16 MiB; longer gives ERROR_INSUFFICIENT_BUFFER).
//
// Local paths are Windows paths. The code page of an FTP connection is chosen before its login,
// which travels in it too: UTF-8 (with OPTS UTF8 ON) when the server's FEAT names UTF8, the ANSI
// code page (1251) otherwise, unless the connection is given another (FtpSetNameCodePage). The
// first listing with letters beyond ASCII may still prove the other page, which then holds for
// every name sent and read after it. Remote names that do not start with "/" are relative to
// the connection's current folder.
//
// The handle type is a plain number (0 = none). A failed call returns 0 or false and leaves its
// error number for GetLastError: the internet numbers (12000 to 12200) or a system number
// (2 file not found, 6 invalid handle, 18 no more files, 87 invalid parameter, 122 buffer too
// small). After 12003 (ERROR_INTERNET_EXTENDED_ERROR) InternetGetLastResponseInfo holds the
// server's reply.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace WinInet {

using HINTERNET = quintptr;
using DWORD = quint32;

// Access types, services and flags.
constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;
constexpr DWORD INTERNET_SERVICE_FTP = 1;
constexpr DWORD INTERNET_SERVICE_HTTP = 3;
constexpr int INTERNET_DEFAULT_FTP_PORT = 21;
constexpr int INTERNET_INVALID_PORT_NUMBER = 0;
constexpr DWORD INTERNET_FLAG_PASSIVE = 0x08000000;
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_ASYNC = 0x10000000;
constexpr DWORD FTP_TRANSFER_TYPE_ASCII = 1;
constexpr DWORD FTP_TRANSFER_TYPE_BINARY = 2;
constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;

// File attributes of the find record.
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// Options.
constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_SEND_TIMEOUT = 5;
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;
constexpr DWORD INTERNET_OPTION_CONNECTED_STATE = 50;
constexpr DWORD INTERNET_STATE_CONNECTED = 1;
constexpr DWORD INTERNET_STATE_DISCONNECTED = 2;
constexpr DWORD INTERNET_STATE_DISCONNECTED_BY_USER = 16;
constexpr DWORD ISO_FORCE_DISCONNECTED = 1;

// Flags of InternetGetConnectedState.
constexpr DWORD INTERNET_CONNECTION_LAN = 0x02;
constexpr DWORD INTERNET_CONNECTION_OFFLINE = 0x20;
constexpr DWORD INTERNET_CONNECTION_CONFIGURED = 0x40;

// HttpQueryInfo levels and modifiers.
constexpr DWORD HTTP_QUERY_CONTENT_TYPE = 1;
constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
constexpr DWORD HTTP_QUERY_LAST_MODIFIED = 11;
constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
constexpr DWORD HTTP_QUERY_STATUS_TEXT = 20;
constexpr DWORD HTTP_QUERY_RAW_HEADERS_CRLF = 22;
constexpr DWORD HTTP_QUERY_LOCATION = 33;
constexpr DWORD HTTP_QUERY_CUSTOM = 65535;
constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000;

// Status codes given to the status callback.
constexpr DWORD INTERNET_STATUS_RESOLVING_NAME = 10;
constexpr DWORD INTERNET_STATUS_NAME_RESOLVED = 11;
constexpr DWORD INTERNET_STATUS_CONNECTING_TO_SERVER = 20;
constexpr DWORD INTERNET_STATUS_CONNECTED_TO_SERVER = 21;
constexpr DWORD INTERNET_STATUS_SENDING_REQUEST = 30;
constexpr DWORD INTERNET_STATUS_REQUEST_SENT = 31;
constexpr DWORD INTERNET_STATUS_RECEIVING_RESPONSE = 40;
constexpr DWORD INTERNET_STATUS_RESPONSE_RECEIVED = 41;
constexpr DWORD INTERNET_STATUS_CLOSING_CONNECTION = 50;
constexpr DWORD INTERNET_STATUS_CONNECTION_CLOSED = 51;
constexpr DWORD INTERNET_STATUS_HANDLE_CREATED = 60;
constexpr DWORD INTERNET_STATUS_HANDLE_CLOSING = 70;

// Error numbers.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_EXTENDED_ERROR = 12003;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_INVALID_OPTION = 12009;
constexpr DWORD ERROR_INTERNET_BAD_OPTION_LENGTH = 12010;
constexpr DWORD ERROR_INTERNET_INCORRECT_PASSWORD = 12014;
constexpr DWORD ERROR_INTERNET_LOGIN_FAILURE = 12015;
constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_STATE = 12019;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr DWORD ERROR_FTP_TRANSFER_IN_PROGRESS = 12110;
constexpr DWORD ERROR_FTP_DROPPED = 12111;
constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;
constexpr DWORD ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;
constexpr DWORD ERROR_INTERNET_DISCONNECTED = 12163;

// Windows file time: 100-nanosecond intervals since 1601-01-01 UTC.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

// One entry of an FTP listing.
struct WIN32_FIND_DATA {
    DWORD dwFileAttributes = 0;  // FILE_ATTRIBUTE_DIRECTORY (16) alone for a folder, NORMAL for a file
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    QString cFileName;
    QString cAlternateFileName;
};

// The connected-state record of INTERNET_OPTION_CONNECTED_STATE (8 bytes).
struct INTERNET_CONNECTED_INFO {
    DWORD dwConnectedState = 0;
    DWORD dwFlags = 0;
};

// Status callback: handle, context of the call, status code, status information and its length.
using INTERNET_STATUS_CALLBACK =
    std::function<void(HINTERNET, quintptr, DWORD, const void *, DWORD)>;

// --- Errors ------------------------------------------------------------------------------

DWORD GetLastError();
void SetLastError(DWORD error);
// The last reply of the server on this thread (length first: buffer null or too small gives
// false, ERROR_INSUFFICIENT_BUFFER and the length needed, without the final NUL).
bool InternetGetLastResponseInfo(DWORD *error, char *buffer, DWORD *length);
QString InternetGetLastResponseInfo(DWORD *error = nullptr);
// Message text of an internet error number (12000..12200); empty when there is none.
QString InternetErrorText(DWORD error);
// Message text of a system error number, ending with CR LF as the system's texts do; empty
// when there is none.
QString SystemErrorText(DWORD error);

// --- Handles ------------------------------------------------------------------------------

HINTERNET InternetOpen(const QString &agent, DWORD accessType, const QString &proxyName = {},
                       const QString &proxyBypass = {}, DWORD flags = 0);
// Installs a callback on a handle (inherited by the handles made from it); returns the old one.
INTERNET_STATUS_CALLBACK InternetSetStatusCallback(HINTERNET handle, INTERNET_STATUS_CALLBACK callback);
// FTP: connects and logs in before it returns. HTTP: only records the server.
HINTERNET InternetConnect(HINTERNET session, const QString &server, int port, const QString &user,
                          const QString &password, DWORD service, DWORD flags, quintptr context);
// Closes a handle and every handle made from it.
bool InternetCloseHandle(HINTERNET handle);

// Options: the connected state on no handle (process- and user-wide, kept for every program
// of the user), time-outs in milliseconds on no handle (the defaults), a session or a connection.
bool InternetSetOption(HINTERNET handle, DWORD option, const void *buffer, DWORD length);
bool InternetQueryOption(HINTERNET handle, DWORD option, void *buffer, DWORD *length);
// True when online; flags get INTERNET_CONNECTION_OFFLINE while the user works offline.
bool InternetGetConnectedState(DWORD *flags, DWORD reserved = 0);
// Non-zero while the user works offline.
int InetIsOffline(DWORD flags = 0);

// --- FTP ------------------------------------------------------------------------------------

bool FtpSetCurrentDirectory(HINTERNET connection, const QString &directory);
bool FtpGetCurrentDirectory(HINTERNET connection, QString &directory);
// Lists the entries matching the pattern ("*" and "?"; a folder part before the last "/").
// A pattern without wildcards that names a folder gives that folder's own entry. No entry:
// 0 with ERROR_NO_MORE_FILES.
HINTERNET FtpFindFirstFile(HINTERNET connection, const QString &pattern, WIN32_FIND_DATA *data,
                           DWORD flags = 0, quintptr context = 0);
// The next entry; false with ERROR_NO_MORE_FILES at the end.
bool InternetFindNextFile(HINTERNET find, WIN32_FIND_DATA *data);
// Lists a folder ("" the current one) as the server sends it: `batch` gets the entries of each
// run of complete lines as soon as they are read ("." and ".." as the server lists them), so
// the first ones come long before a large listing ends. False from `batch` ends the listing
// (ERROR_INTERNET_OPERATION_CANCELLED). The bound of a listing applies as to FtpFindFirstFile.
bool FtpListFolder(HINTERNET connection, const QString &folder,
                   const std::function<bool(const QList<WIN32_FIND_DATA> &entries)> &batch, quintptr context = 0);
// Whole-file transfers; the local file is written beside its target and renamed over it.
bool FtpGetFile(HINTERNET connection, const QString &remoteFile, const QString &localFile,
                bool failIfExists, DWORD attributes = 0, DWORD flags = FTP_TRANSFER_TYPE_BINARY,
                quintptr context = 0);
bool FtpPutFile(HINTERNET connection, const QString &localFile, const QString &remoteFile,
                DWORD flags = FTP_TRANSFER_TYPE_BINARY, quintptr context = 0);
bool FtpDeleteFile(HINTERNET connection, const QString &fileName);
bool FtpRenameFile(HINTERNET connection, const QString &existing, const QString &newName);
bool FtpCreateDirectory(HINTERNET connection, const QString &directory);
bool FtpRemoveDirectory(HINTERNET connection, const QString &directory);
// A file opened for reading (GENERIC_READ) or writing (GENERIC_WRITE): the server has accepted
// the transfer when it returns. Close the handle to end it.
HINTERNET FtpOpenFile(HINTERNET connection, const QString &fileName, DWORD access, DWORD flags,
                      quintptr context = 0);
// A raw command. With expectData, "RETR", "STOR", "APPE", "LIST", "NLST" and "MLSD" give a data
// handle in *dataHandle; "REST n" sets the offset of the next transfer; "QUIT" ends the
// control connection (the next call logs in again); "ABOR" ends the transfer in progress at
// once, without waiting for the bytes in transit (its connection is dropped). "APPE" after "REST n" appends from n; a
// server that refuses that pairing is asked "REST n", "STOR" instead. Without a data connection the result is
// the server's answer (a 4xx or 5xx reply gives 12003).
bool FtpCommand(HINTERNET connection, bool expectData, DWORD flags, const QString &command,
                quintptr context = 0, HINTERNET *dataHandle = nullptr);
// While set, every wait of a call on this thread runs `idle` between polls (at least every
// 50 ms); false from it ends the call as cancelled (ERROR_INTERNET_OPERATION_CANCELLED) and drops
// its connection. Empty: none. Returns the one it replaces.
std::function<bool()> InternetSetIdleCallback(std::function<bool()> idle);

// The code page of remote names on a connection (chosen at the login; a listing may correct it).
bool FtpSetNameCodePage(HINTERNET connection, int codePage);
// The size of the whole file the next download on the connection reads, as a listing gave it:
// the download then asks the server no SIZE first. What comes is checked against it; when it
// differs, the server's SIZE reply after the transfer decides (another count is a failure).
bool FtpExpectFileSize(HINTERNET connection, qint64 size);
// Work the next transfer opened on the connection (FtpOpenFile, FtpCommand with data) runs
// while it first waits on the server, its first command out; it runs at most once, and not at
// all when the opening ends before any wait: the caller runs it then. Empty: none.
bool FtpWhileWaiting(HINTERNET connection, std::function<void()> work);

// --- Data of files and addresses ------------------------------------------------------------

// Opens an address (http, https, ftp); an HTTP answer of any status gives a handle (see
// HTTP_QUERY_STATUS_CODE). Without INTERNET_FLAG_NO_CACHE_WRITE a body read to its end is
// stored in the URL cache. Offline, a cached address is read from the cache.
HINTERNET InternetOpenUrl(HINTERNET session, const QString &url, const QString &headers = {},
                          DWORD flags = 0, quintptr context = 0);
bool InternetReadFile(HINTERNET file, void *buffer, DWORD toRead, DWORD *read);
QByteArray InternetReadFile(HINTERNET file, DWORD toRead);  // empty at the end or on failure
bool InternetWriteFile(HINTERNET file, const void *buffer, DWORD toWrite, DWORD *written);
// Bytes that can be read now without waiting (at least 1 unless the data has ended).
bool InternetQueryDataAvailable(HINTERNET file, DWORD *available, DWORD flags = 0, quintptr context = 0);
// A header of the answer of an address; with HTTP_QUERY_FLAG_NUMBER a 4-byte number.
bool HttpQueryInfo(HINTERNET request, DWORD infoLevel, void *buffer, DWORD *length, DWORD *index = nullptr);
QString HttpQueryInfo(HINTERNET request, DWORD infoLevel, bool *ok = nullptr);

// For tests: forgets every handle and the default options (the connected state stays stored).
void resetForTests();

} // namespace WinInet
