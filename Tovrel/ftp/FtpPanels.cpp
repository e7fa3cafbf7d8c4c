#include "Tovrel/ftp/FtpPanels.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/archives/windows/ExtensionIcons.h"
#include "Tovrel/ftp/FtpNames.h"
#include "Tovrel/ftp/FtpTransferAsk.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/ftp/frmProgress.h"
#include "Tovrel/panels/Works.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

using namespace WinInet;

namespace {

const QString kTitle = QStringLiteral("Товрель");
const QString kNoExtension = QStringLiteral(" ?файл без расширения");

constexpr int KeyEnter = 13, KeyHome = 36, KeyDelete = 46, KeyF1 = 112, KeyF2 = 113, KeyF5 = 116, KeyF6 = 117, KeyF7 = 118,
              KeyF8 = 119, KeyF9 = 120;
constexpr int KeyT = 84, KeyL = 76;
constexpr int NoShift = 0, Shift = 1, Ctrl = 2, Alt = 4;

QString fileTimeText(FtpNames::LocalTimes &times, const FILETIME &t)
{
    return times.text((quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

QString kindOf(const QString &ext)
{
    const QString e = ext.toLower();
    if (e == QLatin1String("exe") || e == QLatin1String("com"))
        return QStringLiteral("ComExe");
    if (e == QLatin1String("url") || e == QLatin1String("pif") || e == QLatin1String("lnk"))
        return e;
    return QStringLiteral("Any_File");
}

Forms::ListItem *addItem(Forms::ListView *lv, const QString &text, const QString &icon)
{
    Forms::ListItem *it = lv->ListItems().Add(0, QString(), text);
    it->setIcon(icon);
    it->setSmallIcon(icon);
    return it;
}

// The texts of one remote entry's row, and its key in the panel's order: the type column
// (folders, with none, first; then files without an extension; then by extension), then the
// name, without case. Made as the listing arrives, while the server is still sending.
struct RowTexts {
    QString key;  // the type and the name case folded, a 0 between: one comparison orders both
    QString text, icon, ext, size, time;
    QString name;  // the row's tag
    bool folder = false;
};

// A name as the progress window shows it: its "%" escapes decoded, or as it is when it holds
// a "%" that stands for nothing.
QString decodedName(const QString &name)
{
    try {
        return cQuenta::instance().DecodeUrl(name);
    } catch (const Vb::VbError &) {
        return name;
    }
}

QString orderKey(const QString &type, const QString &name)
{
    return type.toCaseFolded() + QChar(0) + name.toCaseFolded();
}

// Makes the rows' texts of one listing. A text equal to the row before's (an extension, a size,
// a time) is that row's, shared: the list keeps one copy of it.
class RowTextMaker {
public:
    RowTexts operator()(const FtpEntry &x)
    {
        RowTexts r;
        r.time = fileTimeText(m_times, x.time);
        r.name = x.name;
        r.folder = x.folder;
        if (x.folder) {
            r.key = orderKey(QString(), x.name);
            r.text = x.name;
            r.icon = QStringLiteral("CloseFold");
            return r;
        }
        // The name before its last "." and the type after it (".bashrc": no name, type bashrc).
        const qsizetype dot = x.name.lastIndexOf(u'.');
        if (dot >= 0 && dot + 1 < x.name.size())
            r.key = orderKey(x.name.mid(dot + 1), x.name.left(dot));
        else
            r.key = kNoExtension + QChar(0) + x.name.toCaseFolded();
        r.text = dot >= 0 ? x.name.left(dot) : x.name;
        if (dot >= 0) {
            const QStringView ext = QStringView(x.name).mid(dot + 1);
            if (ext != m_ext)
                m_ext = ext.toString();
            r.ext = m_ext;
        }
        r.icon = kindOf(r.ext);
        if (x.size != m_size || m_sizeText.isNull()) {
            m_size = x.size;
            m_sizeText = m_ru.toString(qulonglong(x.size));
        }
        r.size = m_sizeText;
        return r;
    }

private:
    const QLocale m_ru{QLocale::Russian};
    FtpNames::LocalTimes m_times;
    QString m_ext;
    quint64 m_size = 0;
    QString m_sizeText;
};

// The panel's order of rows by their keys: `row` indexes the listing; the key's characters lie
// in the order's one block of text, from `at`.
struct RowKey {
    quint32 at, size;
    qsizetype row;
};

// The order of a listing made while it arrives: each part is sorted as it comes and merged with
// the parts before of no greater length, so at its end only a few runs are left to merge. Runs
// stand in arrival order and merge stably: the order is that of a stable sort of all the keys.
class ArrivingOrder {
public:
    // The key of the next row of the listing (rows count from 0 in arrival order).
    void push(const QString &key)
    {
        m_keys.push_back({quint32(m_text.size()), quint32(key.size()), qsizetype(m_keys.size())});
        m_text.append(key);
    }
    // The rows pushed since the last part make a part.
    void endPart()
    {
        const size_t start = m_sorted;
        m_sorted = m_keys.size();
        if (m_keys.size() == start)
            return;
        std::stable_sort(m_keys.begin() + qsizetype(start), m_keys.end(), before());
        m_runs.push_back(start);
        while (m_runs.size() >= 2 && m_runs[m_runs.size() - 1] - m_runs[m_runs.size() - 2] <= m_keys.size() - m_runs.back())
            mergeLast();
    }
    // The whole order, its keys let go.
    std::vector<RowKey> take()
    {
        while (m_runs.size() >= 2)
            mergeLast();
        m_runs.clear();
        m_sorted = 0;
        m_text = QString();
        return std::move(m_keys);
    }

private:
    struct Before {
        const QChar *text;
        bool operator()(const RowKey &a, const RowKey &b) const
        {
            return QStringView(text + a.at, a.size) < QStringView(text + b.at, b.size);
        }
    };
    Before before() const { return {m_text.constData()}; }
    void mergeLast()
    {
        std::inplace_merge(m_keys.begin() + qsizetype(m_runs[m_runs.size() - 2]), m_keys.begin() + qsizetype(m_runs.back()),
                           m_keys.end(), before());
        m_runs.pop_back();
    }
    QString m_text;  // the keys' characters, one after another
    std::vector<RowKey> m_keys;
    std::vector<size_t> m_runs;  // where each sorted run starts
    size_t m_sorted = 0;         // the keys of the parts ended
};

// The texts of one remote entry's row: a folder by its name, a file by its base name and
// extension.
void setEntryTexts(Forms::ListItem *it, const RowTexts &r)
{
    if (!r.folder) {
        it->setSubItems(1, r.ext.isEmpty() ? kNoExtension : r.ext);
        it->setSubItems(2, r.size);
    }
    it->setSubItems(3, r.time);
    it->setTag(r.name);
}

void addEntry(Forms::ListView *lv, const RowTexts &r)
{
    setEntryTexts(addItem(lv, r.text, r.icon), r);
}

// The pictures of a listing's rows in the view the list shows: a file other than a program or
// a link shows the image of its extension, looked up once an extension (as
// ExtensionIcons::AssignExtensionIcons gives them after a fill).
class KindIcons {
public:
    explicit KindIcons(Forms::ListView *lv) : m_icons(lv) {}
    bool large() const { return m_icons.large(); }
    // The key the row shows in the view in use.
    const QString &of(const RowTexts &r)
    {
        if (!m_icons.usable() || ExtensionIcons::keepsItsIcon(r.icon))
            return r.icon;
        if (r.ext.constData() != m_lastExt.constData() || r.ext.size() != m_lastExt.size()) {
            m_lastExt = r.ext;
            auto found = m_keys.constFind(r.ext);
            if (found == m_keys.constEnd())
                found = m_keys.insert(r.ext, lookUp(ExtensionIcons::extensionOfType(r.ext.isEmpty() ? kNoExtension : r.ext)));
            m_lastKey = *found;
        }
        return m_lastKey.isEmpty() ? r.icon : m_lastKey;
    }
    // The failures of the image list, told once an extension when the listing is in.
    void tellFailures()
    {
        for (const QString &text : std::exchange(m_failures, {}))
            Boxes::MsgBox(text, Boxes::vbOKOnly);
    }

private:
    QString lookUp(const QString &ext)
    {
        try {
            return m_icons.keyOf(ext);
        } catch (const Vb::VbError &e) {
            m_failures << ExtensionIcons::failureText(e);
            return {};
        }
    }

    const ExtensionIcons::ViewIcons m_icons;
    QHash<QString, QString> m_keys;  // by the row's extension text
    QString m_lastExt, m_lastKey;
    QStringList m_failures;
};

// Rows shown while a large folder is still arriving.
constexpr qsizetype kFirstRows = 2000;

// Deselects every row and selects the row that stood at `index` with `text` again, as the
// current row.
void selectAgain(Forms::ListView *lv, int index, const QString &text)
{
    for (Forms::ListItem *it : lv->ListItems())
        if (it->Selected())
            it->setSelected(false);
    Forms::ListItem *it = index >= 1 && index <= lv->ListItems().Count() ? lv->ListItems().Item(index) : nullptr;
    if (!it || it->Text() != text)
        return;
    it->setSelected(true);
    lv->setSelectedItem(it);
    it->EnsureVisible();
}

bool isFolderKind(const QString &icon)
{
    return icon == QLatin1String("CloseFold") || icon == QLatin1String("CloseFoldHidden") || icon == QLatin1String("OpenFold");
}

// Serves the events of the program's windows during a batch, at most every few milliseconds: a
// tree of small files would turn the event loop several times a file. A wait on a silent server
// still serves them at each of its polls.
void serveEvents()
{
    constexpr qint64 kEveryMs = 5;
    static QElapsedTimer last;
    if (last.isValid() && !last.hasExpired(kEveryMs))
        return;
    last.start();
    QCoreApplication::processEvents();
}

// While a batch's window is up, every wait on the server serves the window's events, and its
// "Отмена" (or the program's end) ends the wait at once, however silent the server.
class IdleWhileTransferring {
public:
    explicit IdleWhileTransferring(frmProgress *window)
    {
        if (!window)
            return;
        const QPointer<frmProgress> w(window);
        m_old = InternetSetIdleCallback([w] {
            serveEvents();
            return w && !w->CancelTransfer && !ProgramEnd::stopping();
        });
        m_set = true;
    }
    ~IdleWhileTransferring()
    {
        if (m_set)
            InternetSetIdleCallback(m_old);
    }
    IdleWhileTransferring(const IdleWhileTransferring &) = delete;
    IdleWhileTransferring &operator=(const IdleWhileTransferring &) = delete;

private:
    std::function<bool()> m_old;
    bool m_set = false;
};

// A local folder's tree for an upload, under the remote relative path `rel`: the folder and
// then each folder below it before the folders below that; the folder's own files, by name,
// before those of its sub-folders, which follow by name too.
void collectLocal(const QString &native, const QString &rel, QList<QPair<QString, QString>> &files, QStringList &folders,
                  qint64 &total)
{
    folders << rel;
    const QDir dir(native);
    const QDir::SortFlags byName = QDir::Name | QDir::IgnoreCase;
    for (const QFileInfo &x : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, byName)) {
        files.append({x.absoluteFilePath(), rel + u'/' + x.fileName()});
        total += x.size();
    }
    for (const QFileInfo &x : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, byName))
        if (x.isSymLink())
            folders << rel + u'/' + x.fileName();  // made, not followed
        else
            collectLocal(x.absoluteFilePath(), rel + u'/' + x.fileName(), files, folders, total);
}


} // namespace

FtpPanels::FtpPanels(FtpPanelHost &host) : m_host(host) {}

FtpPanels::~FtpPanels()
{
    // The host may be going too: its status callbacks go before the sessions end.
    for (PanelFtpState &s : m_state) {
        if (s.hOpen)
            InternetSetStatusCallback(s.hOpen, {});
        FtpSite::DisConnect1(s);
    }
}

PanelFtpState &FtpPanels::state(int panel)
{
    return m_state[size_t(qBound(0, panel, 4))];
}

const PanelFtpState &FtpPanels::state(int panel) const
{
    return m_state[size_t(qBound(0, panel, 4))];
}

bool FtpPanels::isFtpPanel(int panel) const
{
    return panel >= 1 && panel <= 4 && m_state[size_t(panel)].IsFtpPanel;
}

bool FtpPanels::openWork(int panel, const QString &urlFile)
{
    return openSite(panel,
                    Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(),
                                                     2048, urlFile),
                    urlFile);
}

bool FtpPanels::openAddress(int panel, const QString &address)
{
    return openSite(panel, address, {});
}

bool FtpPanels::openSite(int panel, const QString &address, const QString &urlFile)
{
    const bool moved = panel == 2 || panel == 3 || urlFile.isEmpty();
    if (panel != 1 && panel != 4)
        panel = 1;
    if (!FtpNames::IsURlFTP(address))
        return false;
    PanelFtpState &s = state(panel);
    FtpSite::DisConnect1(s);
    m_host.setFtpShown(panel, false);
    const FtpWork::UrlParts u = FtpWork::ParseFtpUrl(address);
    FtpWork::WorkProps props;
    props.user = u.user;
    props.password = u.password;
    if (!urlFile.isEmpty())
        FtpWork::ReadFtpWorkProps(urlFile, props);
    s.Server = u.server;
    s.Port = u.port;
    s.User = props.user;
    s.Password = props.password;
    s.PassiveMode = props.passiveMode;
    s.ShowFolders = props.showFolders;
    s.UseTemplforSubFolders = props.useTemplForSubFolders;
    s.Template = props.templ.isEmpty() ? QStringLiteral("*") : props.templ;
    s.StartDir = FtpNames::StripLeadingSlash(u.folder);
    s.LocalPath = props.localPath;
    if (connectPanel(panel)) {
        m_host.plainLook(panel);
        s.IsFtpPanel = true;
        s.CurrentDir = s.StartDir;
        s.WorkName = moved ? QString() : FtpNames::LastPathSegment(urlFile);
        m_host.setFtpShown(panel, true);
        FtpNavigate(s.CurrentDir, panel);
    }
    // The work's local folders go to the right panel beside the site, also when it could not
    // be reached.
    if (panel == 1 && !s.LocalPath.isEmpty())
        m_host.showLocalWork(s.LocalPath);
    return true;
}

FtpPanels::AddressKind FtpPanels::downloadAddress(int panel, const QString &address, const QString &localPath,
                                                  Downloaded *done)
{
    if (done)
        *done = Downloaded{TransferResult::Failed, localPath, {}, {}};
    if (panel < 1 || panel > 4)
        panel = 1;
    if (!leaveOffline())
        return AddressKind::Unreachable;
    m_host.statusText(QStringLiteral("Подключение к серверу"));
    if (!FtpNames::IsURlFTP(address))
        return downloadWebAddress(panel, address, localPath, done);
    const FtpWork::UrlParts u = FtpWork::ParseFtpUrl(address);
    // The path as a browser's address writes it: its "%" escapes stand for the name's bytes.
    const QString path = QUrl::fromPercentEncoding(u.folder.toUtf8());
    PanelFtpState probe;
    probe.Server = u.server;
    probe.Port = u.port;
    probe.User = u.user;
    probe.Password = u.password;
    probe.PassiveMode = false;
    FtpError e;
    if (probe.Server.isEmpty() || !FtpSite::Connect1(probe, kTitle, &e)) {
        FtpSite::DisConnect1(probe);
        e.operation = QStringLiteral("DownloadFile");
        ErrorOut(e, panel);
        return AddressKind::Unreachable;
    }
    // A path that ends with "/" names a folder; any other one a folder when the server enters it.
    if (path.isEmpty() || path.endsWith(u'/') || FtpSite::FtpChangeDir(probe.hConnect, path, nullptr)) {
        PanelFtpState &s = state(panel);
        FtpSite::DisConnect1(s);
        s = probe;
        s.ShowFolders = true;
        s.UseTemplforSubFolders = true;
        s.Template = QStringLiteral("*");
        s.StartDir = path;
        s.CurrentDir = path;
        s.WorkName.clear();
        s.LocalPath.clear();
        s.IsFtpPanel = true;
        m_host.setFtpShown(panel, true);
        FtpNavigate(s.CurrentDir, panel);
        return AddressKind::FolderShown;
    }
    const qint64 size = FtpSite::remoteFileSize(probe.hConnect, path);
    if (size < 0)
        m_host.statusText(QStringLiteral("Файл не существует на сервере"));
    // One file: the probe reaches the server, and no resume is offered.
    FtpSite::ServerSupportsResume(probe.hConnect);
    TransferBatch batch;
    qint64 doneBefore = 0, fileSize = qMax<qint64>(size, 0);
    frmProgress *window = loadProgress(panel);
    window->noteFile(FtpNames::LastPathSegment(path), fileSize);
    m_host.statusText(QStringLiteral("Загрузка файла"));
    QCoreApplication::processEvents();
    TransferResult r;
    {
        const TransferHooks h = hooks(window, fileSize, doneBefore, fileSize);
        IdleWhileTransferring idle(window);
        r = FtpSite::download(probe.hConnect, path, localPath, size, batch, h, &e);
    }
    unloadProgress();
    FtpSite::DisConnect1(probe);
    // What the download's callers show once it ended is theirs.
    if (r == TransferResult::Failed)
        ErrorOut(e, panel);
    if (done)
        *done = Downloaded{r, batch.placed.isEmpty() ? localPath : batch.placed, batch.newName, batch.newExt};
    return AddressKind::File;
}

FtpPanels::AddressKind FtpPanels::downloadWebAddress(int panel, const QString &address, const QString &localPath,
                                                     Downloaded *done)
{
    // Always from the server, and not put into the cache.
    const HINTERNET session = InternetOpen(kTitle, INTERNET_OPEN_TYPE_PRECONFIG);
    const HINTERNET data =
        session ? InternetOpenUrl(session, address, {}, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 1) : 0;
    if (!data) {
        const FtpError e = FtpSite::lastError(QStringLiteral("DownloadFile"));
        if (session)
            InternetCloseHandle(session);
        ErrorOut(e, panel);
        return AddressKind::Unreachable;
    }
    // An answer that is no file (a missing page, a refusal) is not saved as one.
    DWORD status = 0, length = sizeof status;
    if (HttpQueryInfo(data, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length) && status >= 400) {
        InternetCloseHandle(session);
        ErrorOut({status, QStringLiteral("DownloadFile"),
                  QStringLiteral("Ошибка №") + QString::number(status) + QStringLiteral(" в пп DownloadFile\r\n") + address},
                 panel);
        return AddressKind::Unreachable;
    }
    m_host.statusText(QStringLiteral("Определение размера файла"));
    DWORD announced = 0;
    length = sizeof announced;
    const qint64 size = HttpQueryInfo(data, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &announced, &length)
                            ? qint64(announced)
                            : -1;
    TransferBatch batch;
    qint64 doneBefore = 0, fileSize = qMax<qint64>(size, 0);
    frmProgress *window = loadProgress(panel);
    window->noteFile(cQuenta::instance().DecodeUrl(FtpNames::LastPathSegment(QUrl(address).path())), fileSize);
    m_host.statusText(QStringLiteral("Загрузка файла"));
    QCoreApplication::processEvents();
    FtpError e;
    TransferResult r;
    {
        const TransferHooks h = hooks(window, fileSize, doneBefore, fileSize);
        IdleWhileTransferring idle(window);
        r = FtpSite::downloadOpened(data, localPath, size, batch, h, &e);
    }
    unloadProgress();
    InternetCloseHandle(session);
    // What the download's callers show once it ended is theirs.
    if (r == TransferResult::Failed)
        ErrorOut(e, panel);
    if (done)
        *done = Downloaded{r, batch.placed.isEmpty() ? localPath : batch.placed, batch.newName, batch.newExt};
    return AddressKind::File;
}

void FtpPanels::reconnect(int panel, const std::function<void()> &connected)
{
    PanelFtpState &s = state(panel);
    const QString dir = s.CurrentDir;
    const bool ok = connectPanel(panel);
    s.IsFtpPanel = true;
    s.CurrentDir = dir;
    m_host.setFtpShown(panel, true);
    if (!ok)
        return;
    if (connected)
        connected();
    FtpNavigate(dir, panel);
}

void FtpPanels::relist(int panel)
{
    PanelFtpState &s = state(panel);
    if (s.IsFtpPanel && s.hConnect)
        FtpNavigate(s.CurrentDir, panel);
}

bool FtpPanels::leaveOffline()
{
    // The shell shown offline is switched by its own command, so its toolbar shows it; the
    // connection then goes on whatever the command did.
    if (m_host.offlineShown()) {
        m_host.mainCommand(QStringLiteral("mnuHTMLOffline"));
        return true;
    }
    if (!cQuenta::instance().SetGlobalOnline()) {
        Boxes::MsgBox(QStringLiteral("Не удаётся выйти из Автономного режима"), Boxes::vbCritical, kTitle);
        return false;
    }
    return true;
}

bool FtpPanels::connectPanel(int panel)
{
    PanelFtpState &s = state(panel);
    FtpSite::DisConnect1(s);
    const Forms::Hourglass busy(m_host.panelList(panel));
    if (!leaveOffline())
        return false;
    if (s.Server.isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Please enter a server name!"), Boxes::vbOKOnly, kTitle);
        return false;
    }
    FtpError e;
    // Every exchange with the server, the login's included, shows in the main window's status bar.
    const auto told = [this](HINTERNET, quintptr, DWORD status, const void *, DWORD) {
        m_host.connectionText(FtpTransferAsk::statusText(status));
    };
    if (!FtpSite::Connect1(s, kTitle, &e, told)) {
        ErrorOut(e, panel);
        return false;
    }
    return true;
}

void FtpPanels::DisConnect1(int panel)
{
    FtpSite::DisConnect1(state(panel));
    unloadProgress();
    m_host.setFtpShown(panel, false);
}

void FtpPanels::disconnectAll()
{
    for (int n = 1; n <= 4; ++n)
        if (m_state[size_t(n)].IsFtpPanel || m_state[size_t(n)].hOpen)
            DisConnect1(n);
}

void FtpPanels::ErrorOut(const FtpError &error, int panel)
{
    if (panel == 0)
        panel = 1;
    if (!isFtpPanel(panel)) {
        Boxes::MsgBox(error.text, Boxes::vbCritical, kTitle + QStringLiteral(" [") + error.operation + u']');
        return;
    }
    if (Boxes::MsgBox(error.text + QStringLiteral("\r\nВернуться в локальный каталог?"),
                      Boxes::vbYesNo | Boxes::vbDefaultButton2, kTitle) != Boxes::vbYes)
        return;
    DisConnect1(panel);
    if (panel == 1 || panel == 4)
        m_host.relistLocal(panel);
}

void FtpPanels::FtpNavigate(const QString &folder, int panel)
{
    PanelFtpState &s = state(panel);
    Forms::ListView *lv = m_host.panelList(panel);
    if (!s.hConnect || !lv)
        return;
    m_busy[size_t(panel)] = true;
    const Forms::Hourglass busy(lv);
    RowTextMaker rowTexts;
    // The list filled with `rows` in the panel's order (their texts when made already).
    const auto fill = [&](const QList<FtpEntry> &rows, std::vector<RowTexts> &&texts) {
        if (texts.size() != size_t(rows.size())) {
            texts.clear();
            texts.reserve(size_t(rows.size()));
            for (const FtpEntry &x : rows)
                texts.push_back(rowTexts(x));
        }
        std::vector<size_t> order(texts.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return texts[a].key < texts[b].key; });
        lv->setSorted(false);
        lv->ListItems().Clear();
        addItem(lv, QStringLiteral("."), QStringLiteral("Root"));
        Forms::ListItem *up = addItem(lv, QStringLiteral(".."), QStringLiteral("DirUp"));
        for (const size_t i : order)
            addEntry(lv, texts[i]);
        return up;
    };
    // A large folder shows its first rows while the rest of it arrives. Every row is made as
    // it arrives, with its picture, apart from the list; the whole listing then takes the
    // place of the first rows in order.
    KindIcons icons(lv);
    std::vector<std::unique_ptr<Forms::ListItem>> made;
    ArrivingOrder order;
    const auto make = [&](RowTexts &&r) {
        order.push(r.key);
        const QString &shown = icons.of(r);
        std::unique_ptr<Forms::ListItem> it =
            lv->ListItems().Make(r.text, icons.large() ? shown : r.icon, icons.large() ? r.icon : shown);
        setEntryTexts(it.get(), r);
        made.push_back(std::move(it));
    };
    qsizetype firstShown = 0;
    QElapsedTimer shown;
    const auto rowsArrived = [&](const QList<FtpEntry> &fresh) {
        std::vector<RowTexts> first;
        if (firstShown < kFirstRows) {
            // The first rows are shown before the rest of their part is made.
            const qsizetype n = qMin(fresh.size(), kFirstRows - firstShown);
            first.reserve(size_t(n));
            for (qsizetype i = 0; i < n; ++i)
                first.push_back(rowTexts(fresh[i]));
            if (firstShown == 0) {
                fill(fresh.mid(0, n), std::vector<RowTexts>(first));
            } else {
                for (const RowTexts &r : first)
                    addEntry(lv, r);
            }
            firstShown += n;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            shown.start();
        } else if (shown.elapsed() > 250) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            shown.start();
        }
        for (RowTexts &r : first)
            make(std::move(r));
        for (qsizetype i = qsizetype(first.size()); i < fresh.size(); ++i)
            make(rowTexts(fresh[i]));
        order.endPart();
        return !ProgramEnd::stopping();
    };
    QList<FtpEntry> entries;
    FtpError e;
    int refused = 0;
    const bool ok = FtpSite::listFolder(s, folder, &entries, &e, &refused, rowsArrived);
    if (!ok && e.operation == QLatin1String("rcd")) {
        m_busy[size_t(panel)] = false;
        ErrorOut(e, panel);
        return;
    }
    if (ProgramEnd::stopping()) {
        m_busy[size_t(panel)] = false;
        return;
    }
    Forms::ListItem *up = nullptr;
    if (ok && made.size() == size_t(entries.size())) {
        std::vector<std::unique_ptr<Forms::ListItem>> rows;
        rows.reserve(made.size() + 2);
        rows.push_back(lv->ListItems().Make(QStringLiteral("."), QStringLiteral("Root"), QStringLiteral("Root")));
        rows.push_back(lv->ListItems().Make(QStringLiteral(".."), QStringLiteral("DirUp"), QStringLiteral("DirUp")));
        up = rows.back().get();
        for (const RowKey &k : order.take())
            rows.push_back(std::move(made[size_t(k.row)]));
        lv->setSorted(false);
        if (lv->ListItems().ReplaceAll(std::move(rows)))
            icons.tellFailures();
        else
            up = nullptr;  // the list was emptied meanwhile: it is filled anew
    }
    if (!up) {
        // A listing that failed shows no more than its first rows.
        up = fill(ok ? entries : entries.mid(0, kFirstRows), {});
        // Files other than programs and links show the icon of their extension.
        ExtensionIcons::AssignExtensionIcons(lv, false);
    }
    // Every row is new: the row ".." alone is selected.
    up->setSelected(true);
    lv->setSelectedItem(up);
    up->EnsureVisible();
    QString status = s.CurrentDir;
    if (refused > 0)
        status += QStringLiteral("   (не показано файлов с недопустимыми именами: %1)").arg(refused);
    m_host.statusText(status);
    m_host.setCaption(kTitle + QStringLiteral("   [ ") + s.Server + QStringLiteral(" ]"));
    lv->setFocus();
    m_host.siteListed(panel);
    m_busy[size_t(panel)] = false;
    if (!ok)
        ErrorOut(e, panel);
}

void FtpPanels::leaveSite(int panel, bool altFolders)
{
    PanelFtpState &s = state(panel);
    DisConnect1(panel);
    // The right panel still showing the work's local folders: "Work" takes them away with it.
    if (panel == 1 && !s.LocalPath.isEmpty() && m_host.rightPanelShown()) {
        const WorkEntry W = Works::ParseWorkLine(s.LocalPath);
        if (!W.Path().isEmpty() && m_host.altFolders(4).size() == W.MorePaths().size() &&
            m_host.localFolder(4).startsWith(W.Path(), Qt::CaseInsensitive))
            m_host.mainCommand(QStringLiteral("Work"));
    }
    if (panel == 1 || panel == 4) {
        if (altFolders)
            m_host.relistLocal(panel);
        else
            m_host.relistLocalAlone(panel);
    }
    if (s.WorkName.isEmpty())
        return;
    if (Forms::ListView *lv = m_host.panelList(panel)) {
        for (Forms::ListItem *it : lv->ListItems()) {
            if (it->Icon() == QLatin1String("FTP_CloseFold") &&
                it->Tag().toString().compare(s.WorkName, Qt::CaseInsensitive) == 0) {
                for (Forms::ListItem *o : lv->ListItems())
                    o->setSelected(false);
                it->setSelected(true);
                lv->setSelectedItem(it);
                it->EnsureVisible();
                // As the key Down does: the rows now shown get their icons.
                lv->ScrollBy(0, 0);
                it->EnsureVisible();
                break;
            }
        }
    }
}

void FtpPanels::FTPDblClick(int panel)
{
    if (m_busy[size_t(panel)])
        return;
    Forms::ListView *lv = m_host.panelList(panel);
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    if (!item)
        return;
    PanelFtpState &s = state(panel);
    const QString icon = item->Icon();
    if (isFolderKind(icon)) {
        if (!s.Connected) {
            Boxes::MsgBox(QStringLiteral("No in session!"), Boxes::vbOKOnly, kTitle);
            return;
        }
        item->setIcon(QStringLiteral("OpenFold"));
        item->setSmallIcon(QStringLiteral("OpenFold"));
        const QString target = s.CurrentDir + u'/' + item->Text();
        FtpError e;
        if (!FtpSite::FtpChangeDir(s.hConnect, target, &e)) {
            ErrorOut(e, panel);
            return;
        }
        s.CurrentDir = target;
        FtpNavigate(s.CurrentDir, panel);
    } else if (icon == QLatin1String("Root")) {
        s.CurrentDir.clear();
        leaveSite(panel, false);
    } else if (icon == QLatin1String("DirUp")) {
        if (FtpNames::StripLeadingSlash(s.CurrentDir) == FtpNames::StripLeadingSlash(s.StartDir) || s.CurrentDir.isEmpty() ||
            s.CurrentDir == QLatin1String("/")) {
            leaveSite(panel);
            return;
        }
        if (!s.Connected) {
            Boxes::MsgBox(QStringLiteral("No in session!"), Boxes::vbOKOnly, kTitle);
            return;
        }
        const QString left = FtpNames::LastPathSegment(s.CurrentDir);
        s.CurrentDir = FtpNames::FtpParentPath(s.CurrentDir);
        FtpNavigate(s.CurrentDir, panel);
        for (Forms::ListItem *it : lv->ListItems()) {
            if (it->Text() == left && isFolderKind(it->Icon())) {
                for (Forms::ListItem *o : lv->ListItems())
                    o->setSelected(false);
                it->setSelected(true);
                lv->setSelectedItem(it);
                it->EnsureVisible();
                break;
            }
        }
    }
}

bool FtpPanels::FTP_KeyDown(int panel, int &keyCode, int shift)
{
    Forms::ListView *lv = m_host.panelList(panel);
    if (keyCode == KeyEnter && shift == NoShift) {
        FTPDblClick(panel);
    } else if (keyCode == KeyHome && shift == NoShift) {
        keyCode = 0;
        if (lv)
            for (Forms::ListItem *it : lv->ListItems())
                if (it->Icon() == QLatin1String("DirUp")) {
                    for (Forms::ListItem *o : lv->ListItems())
                        o->setSelected(false);
                    it->setSelected(true);
                    lv->setSelectedItem(it);
                    it->EnsureVisible();
                    break;
                }
    } else if (keyCode == KeyF5 && shift == NoShift) {
        FTP_GetFiles(panel);
    } else if (keyCode == KeyF6 && shift == Shift) {
        FTPren(panel);
    } else if (keyCode == KeyF7 && (shift == NoShift || shift == Shift)) {
        FTPCreateDir(panel);
    } else if ((keyCode == KeyF8 || keyCode == KeyDelete) && (shift == NoShift || shift == Shift)) {
        FTPdel(panel);
    } else if (keyCode == KeyT && (shift == Ctrl || shift == Alt)) {
        if (lv)
            lv->setView(Forms::ListView::lvwReport);
    } else if (keyCode == KeyL && (shift == Ctrl || shift == Alt)) {
        if (lv)
            lv->setView(Forms::ListView::lvwList);
    } else if (keyCode == KeyF9 && shift == NoShift) {
        m_host.mainCommand(QStringLiteral("Work"));
    } else if (keyCode == KeyF1 && shift == Shift) {
        m_host.mainCommand(QStringLiteral("mnuHTMLPrj"));
    } else if (keyCode == KeyF1 && shift == Alt) {
        m_host.mainCommand(QStringLiteral("mnuLeftOpenFolder"));
    } else if (keyCode == KeyF2 && shift == Alt) {
        m_host.mainCommand(QStringLiteral("mnuRightOpenFold"));
    } else {
        return false;
    }
    return true;
}

QList<FtpPanels::Picked> FtpPanels::selection(int panel) const
{
    QList<Picked> out;
    Forms::ListView *lv = m_host.panelList(panel);
    if (!lv)
        return out;
    for (Forms::ListItem *it : lv->ListItems()) {
        if (!it->Selected())
            continue;
        const QString icon = it->Icon();
        if (icon == QLatin1String("Root") || icon == QLatin1String("DirUp")) {
            it->setSelected(false);
            continue;
        }
        Picked p;
        p.name = it->Tag().toString();
        p.folder = isFolderKind(icon);
        QString size = it->SubItems(2);
        size.remove(QRegularExpression(QStringLiteral("\\D")));
        p.size = size.toLongLong();
        if (FtpNames::isSafeName(p.name))
            out.append(p);
    }
    return out;
}

frmProgress *FtpPanels::loadProgress(int panel)
{
    unloadProgress();
    Forms::ListView *lv = m_host.panelList(panel);
    m_progress = new frmProgress(lv ? lv->window() : nullptr);
    return m_progress;
}

void FtpPanels::unloadProgress()
{
    if (m_progress) {
        m_progress->Timer1.stop();
        m_progress->hide();
        m_progress->deleteLater();
    }
    m_progress = nullptr;
}

TransferHooks FtpPanels::hooks(frmProgress *window, qint64 total, qint64 &doneBefore, qint64 &fileSize)
{
    TransferHooks h;
    const QPointer<frmProgress> w(window);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto paused = std::make_shared<qint64>(0);  // time spent in questions, left out of the speed
    auto resumeBase = std::make_shared<qint64>(0);
    h.begin = [w, resumeBase](qint64 offset) {
        *resumeBase = offset;
        if (w)
            w->startTimer1();
    };
    h.progress = [w, total, &doneBefore, &fileSize, clock, paused, resumeBase](qint64 done) {
        if (w) {
            TransferProgress p{fileSize, total, done, doneBefore + done};
            w->noteProgress(p, clock->elapsed() - *paused, doneBefore + *resumeBase);
        }
        serveEvents();
        return w && !w->CancelTransfer && !ProgramEnd::stopping();
    };
    h.conflict = [clock, paused](const ConflictAsk &a) {
        const qint64 from = clock->elapsed();
        const ConflictReply r = FtpTransferAsk::ask(a);
        *paused += clock->elapsed() - from;
        return r;
    };
    return h;
}

void FtpPanels::FTP_GetFiles(int panel)
{
    PanelFtpState &s = state(panel);
    const int other = otherPanel(panel);
    // The other panel's folder, else its alternative path, else the first of its alternative
    // folders that exists.
    const auto isDir = [](const QString &f) { return !f.isEmpty() && QFileInfo(WinPath::toNative(f)).isDir(); };
    QString target = m_host.localFolder(other);
    if (!isDir(target)) {
        const QString alt = m_host.altPath(other);
        const QStringList folders = m_host.altFolders(other);
        const auto first = std::find_if(folders.begin(), folders.end(), isDir);
        if (isDir(alt)) {
            target = alt;
        } else if (first != folders.end()) {
            target = *first;
        } else {
            Boxes::MsgBox(QStringLiteral("Не найдены пути:\r\n") + target + QStringLiteral("\r\n") + alt, Boxes::vbCritical, kTitle);
            return;
        }
    }
    if (isFtpPanel(other)) {
        Boxes::MsgBox(QStringLiteral("Функция передачи файлов с сервера на сервер не реализована!"), Boxes::vbExclamation, kTitle);
        return;
    }
    const QString nativeTarget = WinPath::toNative(target);
    if (!s.hConnect) {
        Boxes::MsgBox(QStringLiteral("No in session!"), Boxes::vbOKOnly, kTitle);
        return;
    }
    FtpSite::RemoteTree tree;
    FtpError e;
    Forms::ListView *lv = m_host.panelList(panel);
    const int notedIndex = lv && lv->SelectedItem() ? lv->SelectedItem()->Index() : 0;
    const QString noted = lv && lv->SelectedItem() ? lv->SelectedItem()->Text() : QString();
    const QList<Picked> picked = selection(panel);
    const auto status = [this](const QString &text) { m_host.statusText(text); };
    for (const Picked &p : picked) {
        if (p.folder) {
            // A folder that cannot be entered or listed brings no files (the others of the
            // tree bring theirs); its local folder is made all the same and the download goes on.
            FtpSite::RemoteTree part;
            if (FtpSite::FilesRemoteCollection(s.hConnect, s.CurrentDir, p.name, part, &e, 1000000, status)) {
                tree.files += part.files;
                tree.sizes += part.sizes;
                tree.folders += part.folders;
                tree.refused += part.refused;
            } else {
                m_host.statusText(e.text);
            }
            QDir(nativeTarget).mkpath(p.name);
            for (const QString &f : tree.folders)
                QDir(nativeTarget).mkpath(f);
        } else {
            tree.files.append(p.name);
            tree.sizes.append(quint64(p.size));
        }
    }
    FtpSite::FtpChangeDir(s.hConnect, s.CurrentDir, nullptr);
    qint64 total = 0;
    for (quint64 z : tree.sizes)
        total += qint64(z);
    TransferBatch batch;
    batch.answer = tree.files.size() > 1 ? 1 : 0;
    batch.overlap = true;
    // A download never resumes: a local file of the name may hold anything, and appending the
    // remote file's tail to it would make a file that is neither. The server is still probed,
    // as for every batch.
    FtpSite::ServerSupportsResume(s.hConnect);
    batch.resumeOK = false;
    qint64 doneBefore = 0, fileSize = 0;
    TransferResult r = TransferResult::Done;
    frmProgress *window = tree.files.isEmpty() ? nullptr : loadProgress(panel);
    const TransferHooks h = hooks(window, total, doneBefore, fileSize);
    std::optional<IdleWhileTransferring> idle(std::in_place, window);
    // The target folder's Windows path is made once; a safe relative path only adds its names.
    const QString winTarget = cQuenta::instance().PathAndSlash(WinPath::fromNative(nativeTarget));
    const auto localOf = [&](qsizetype i) {
        const QString &rel = tree.files.at(i);
        return FtpNames::isSafeRelativePath(rel) ? winTarget + WinPath::fromNative(rel) : QString();
    };
    QString next = tree.files.isEmpty() ? QString() : localOf(0);
    for (qsizetype i = 0; i < tree.files.size(); ++i) {
        const QString rel = tree.files.at(i);
        const QString local = next;
        // The next file is named to the batch, which looks its name up while this one waits.
        next = i + 1 < tree.files.size() ? localOf(i + 1) : QString();
        batch.next = next;
        if (local.isEmpty())
            continue;
        fileSize = qint64(tree.sizes.at(i));
        if (m_progress)
            m_progress->noteFile(decodedName(rel), fileSize);
        r = FtpSite::download(s.hConnect, FtpNames::joinRemote(s.CurrentDir, rel), local, fileSize, batch, h, &e);
        doneBefore += fileSize;
        if (r == TransferResult::Done)
            m_host.statusText(QStringLiteral("Загрузка файла завершена"));
        if (r == TransferResult::Failed) {
            idle.reset();
            unloadProgress();
            ErrorOut(e, panel);
            break;
        }
        if (r == TransferResult::Cancelled)
            break;
    }
    // The last file whole goes under its name.
    if (!FtpSite::finishDownloads(batch, &e) && r != TransferResult::Failed) {
        r = TransferResult::Failed;
        idle.reset();
        unloadProgress();
        ErrorOut(e, panel);
    }
    idle.reset();
    unloadProgress();
    // The row that had the focus has it again, alone selected.
    if (lv && isFtpPanel(panel))
        selectAgain(lv, notedIndex, noted);
    m_host.relistLocal(other);
}

void FtpPanels::uploadFiles(int ftpPanel, const QStringList &localPaths)
{
    PanelFtpState &s = state(ftpPanel);
    if (!s.hConnect) {
        Boxes::MsgBox(QStringLiteral("No in session!"), Boxes::vbOKOnly, kTitle);
        return;
    }
    // Files as (local native path, remote relative path); folders made on the way.
    QList<QPair<QString, QString>> files;
    QStringList folders;
    qint64 total = 0;
    for (const QString &p : localPaths) {
        const QFileInfo fi(WinPath::toNative(p));
        // A folder brings its tree; anything else goes as a file (one that is gone is told as
        // its transfer fails).
        if (fi.isDir()) {
            collectLocal(fi.absoluteFilePath(), fi.fileName(), files, folders, total);
        } else {
            files.append({fi.absoluteFilePath(), fi.fileName()});
            total += fi.size();
        }
    }
    for (const QString &f : folders)
        FtpCreateDirectory(s.hConnect, FtpNames::joinRemote(s.CurrentDir, f));  // an existing one is fine
    // Whether the server takes restart offsets, asked once for the batch.
    TransferBatch batch;
    batch.answer = files.size() > 1 ? 1 : 0;
    batch.resumeOK = FtpSite::ServerSupportsResume(s.hConnect);
    qint64 doneBefore = 0, fileSize = 0;
    TransferResult r = TransferResult::Done;
    // An upload shows its window at once.
    frmProgress *window = files.isEmpty() ? nullptr : loadProgress(ftpPanel);
    if (window)
        window->show();
    const TransferHooks h = hooks(window, total, doneBefore, fileSize);
    std::optional<IdleWhileTransferring> idle(std::in_place, window);
    FtpError e;
    bool failed = false;
    const QString shownDir = s.CurrentDir;
    const QPointer<frmProgress> shown(window);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto &[native, rel] = files.at(i);
        const QString remote = FtpNames::joinRemote(s.CurrentDir, rel);
        fileSize = QFileInfo(native).size();
        if (m_progress)
            m_progress->noteFile(rel, fileSize);
        r = FtpSite::upload(s.hConnect, WinPath::fromNative(native), remote, FtpSite::remoteFileSize(s.hConnect, remote),
                            batch, h, &e);
        doneBefore += fileSize;
        if (r == TransferResult::Cancelled) {
            // The progress window's "Отмена": the site's connection opened anew at the folder
            // shown when the upload began, so the panel stays usable. ("Отмена" of a question
            // ends the upload as it is.)
            const bool byWindow = shown && shown->CancelTransfer && !ProgramEnd::stopping();
            idle.reset();
            unloadProgress();
            if (byWindow && connectPanel(ftpPanel)) {
                s.IsFtpPanel = true;
                s.CurrentDir = shownDir;
                m_host.setFtpShown(ftpPanel, true);
            }
            break;
        }
        if (r != TransferResult::Failed)
            continue;
        // Each failure is told as it comes, with the question whether to go back; the upload
        // goes on with the next file while the site stays.
        failed = true;
        FtpError told = e;
        told.operation = QStringLiteral("FtpPutFilesCol");
        ErrorOut(told, ftpPanel);
        if (!s.hConnect)
            break;
    }
    idle.reset();
    unloadProgress();
    m_host.statusText(r == TransferResult::Cancelled || failed ? QStringLiteral("Загрузка файла прервана")
                                                               : QStringLiteral("Загрузка файла завершена"));
    if (isFtpPanel(ftpPanel) && s.hConnect)
        FtpNavigate(s.CurrentDir, ftpPanel);
}

void FtpPanels::FTPCreateDir(int panel)
{
    PanelFtpState &s = state(panel);
    const QString name =
        Boxes::InputBox(QStringLiteral("Имя папки:"), QStringLiteral("Создание папки на удалённом компьютере"), QString()).trimmed();
    if (name.isEmpty())
        return;
    if (!FtpNames::isSafeName(name)) {
        Boxes::MsgBox(QStringLiteral("Недопустимое имя папки: ") + name, Boxes::vbExclamation, kTitle);
        return;
    }
    FtpError e;
    if (!FtpSite::makeFolder(s.hConnect, FtpNames::joinRemote(s.CurrentDir, name), &e)) {
        Boxes::MsgBox(QStringLiteral("Папка не создана"), Boxes::vbCritical, kTitle);
        return;
    }
    FtpNavigate(s.CurrentDir, panel);
}

void FtpPanels::FTPren(int panel)
{
    PanelFtpState &s = state(panel);
    Forms::ListView *lv = m_host.panelList(panel);
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    if (!item || item->Icon() == QLatin1String("Root") || item->Icon() == QLatin1String("DirUp"))
        return;
    const QString old = item->Tag().toString();
    const QString name =
        Boxes::InputBox(QStringLiteral("Введите новое имя"), QStringLiteral("Переименование файла или папки"), old).trimmed();
    if (name.isEmpty() || name == old)
        return;
    if (!FtpNames::isSafeName(name)) {
        Boxes::MsgBox(QStringLiteral("Недопустимое имя: ") + name, Boxes::vbExclamation, kTitle);
        return;
    }
    FtpError e;
    if (!FtpSite::rename(s.hConnect, FtpNames::joinRemote(s.CurrentDir, old), FtpNames::joinRemote(s.CurrentDir, name), &e)) {
        Boxes::MsgBox(QStringLiteral("Ошибка: Переименование невозможно!"), Boxes::vbCritical, kTitle);
        return;
    }
    FtpNavigate(s.CurrentDir, panel);
}

void FtpPanels::FTPdel(int panel)
{
    PanelFtpState &s = state(panel);
    const QList<Picked> picked = selection(panel);
    if (picked.isEmpty())
        return;
    int folderCount = 0;
    for (const Picked &p : picked)
        folderCount += p.folder ? 1 : 0;
    QString question = picked.size() == 1 ? QStringLiteral("Удалить ") + (picked.first().folder ? QStringLiteral("папку ") : QStringLiteral("файл ")) + picked.first().name
                                          : QStringLiteral("Удалить выбранные объекты (%1)").arg(picked.size());
    if (folderCount > 0)
        question += QStringLiteral("\r\nвместе со всем содержимым");
    if (Boxes::MsgBox(question + QStringLiteral(" на сервере?"), Boxes::vbYesNo | Boxes::vbQuestion | Boxes::vbDefaultButton2, kTitle) != Boxes::vbYes)
        return;
    // The selected files first, then every file below the selected folders, then the folders,
    // each after the folders below it. Every object is tried; a refusal leaves that one (and the
    // folders above it) and the end names what stayed.
    QStringList failed;
    const auto why = [](const FtpError &e) { return QStringLiteral(" (") + e.text.trimmed().section(u'\n', 0, 0).trimmed() + u')'; };
    QStringList files, folders;
    for (const Picked &p : picked)
        if (!p.folder)
            files << p.name;
    for (const Picked &p : picked) {
        if (!p.folder)
            continue;
        folders << p.name;
        FtpSite::RemoteTree tree;
        FtpError e;
        // A tree the walk could not read whole is left whole.
        if (!FtpSite::FilesRemoteCollection(s.hConnect, s.CurrentDir, p.name, tree, &e, 1000000,
                                            [this](const QString &text) { m_host.statusText(text); })
            || !tree.unreadable.isEmpty()) {
            failed << p.name + why(e);
            folders.removeLast();
            continue;
        }
        if (tree.refused > 0) {
            // Entries it cannot name safely would stay and keep the folder: none of it goes.
            failed << p.name + QStringLiteral(" (содержит файлы с недопустимыми именами)");
            folders.removeLast();
            continue;
        }
        files += tree.files;
        folders += tree.folders;
    }
    FtpSite::FtpChangeDir(s.hConnect, s.CurrentDir, nullptr);
    const auto each = [this](const QString &rel) {
        m_host.statusText(QStringLiteral("Удаляется ") + rel);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    for (const QString &f : files) {
        each(f);
        FtpError e;
        if (!FtpSite::deleteFile(s.hConnect, FtpNames::joinRemote(s.CurrentDir, f), &e))
            failed << f + why(e);
    }
    for (qsizetype i = folders.size() - 1; i >= 0; --i) {
        each(folders.at(i));
        if (!FtpRemoveDirectory(s.hConnect, FtpNames::joinRemote(s.CurrentDir, folders.at(i))))
            failed << folders.at(i) + why(FtpSite::lastError(QStringLiteral("FtpRemoveDirectory")));
    }
    FtpNavigate(s.CurrentDir, panel);
    reportFailures(QStringLiteral("Не удалены:"), failed);
}

void FtpPanels::reportFailures(const QString &head, const QStringList &failed)
{
    if (failed.isEmpty())
        return;
    constexpr qsizetype kShown = 20;
    QString text = head + QStringLiteral("\r\n") + failed.mid(0, kShown).join(QStringLiteral("\r\n"));
    if (failed.size() > kShown)
        text += QStringLiteral("\r\n… и ещё %1").arg(failed.size() - kShown);
    Boxes::MsgBox(text, Boxes::vbExclamation, kTitle);
}
