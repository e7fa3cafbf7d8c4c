#include "Tovrel/newproject/UrlProject.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/TypedAddress.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/newproject/ProjectInfo.h"

#include <QFileInfo>

#include <optional>

namespace NewProject {

namespace {

const QString kTovrel = QStringLiteral("Tovrel");
const QString kInternetShortcut = QStringLiteral("InternetShortcut");

} // namespace

QString addressProblem(const QString &address)
{
    return TypedAddress::problem(address);
}

bool isFtpAddress(const QString &address)
{
    return address.toLower().startsWith(QStringLiteral("ftp://"));
}

bool splitFtpAccount(const QString &address, QString &user, QString &password, QString &rest)
{
    const QString tail = address.mid(6);
    // The account stands before the host: an "@" in the path is part of the path.
    const int slash = tail.indexOf(QLatin1Char('/'));
    const int at = tail.left(slash < 0 ? tail.size() : slash).indexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    rest = QStringLiteral("ftp://") + tail.mid(at + 1);
    const int colon = tail.indexOf(QLatin1Char(':'));
    if (colon >= 0 && colon < at) {
        user = tail.left(colon);
        password = tail.mid(colon + 1, at - colon - 1);
    }
    return true;
}

UrlOutcome writeUrlProject(const QString &folder, UrlFields f)
{
    cQuenta &q = cQuenta::instance();
    UrlOutcome out;
    QString name = f.name;
    QString typed = name;
    QString diskName = q.ReplNotAllowedSymb(typed);
    if (f.address.isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Введите адрес страницы!"), Boxes::vbInformation);
        out.result = UrlWrite::EmptyAddress;
        return out;
    }
    if (const QString problem = addressProblem(f.address); !problem.isEmpty()) {
        Boxes::MsgBox(problem, Boxes::vbExclamation);
        out.result = UrlWrite::BadAddress;
        return out;
    }
    if (diskName.isEmpty() || diskName == QStringLiteral(".") || diskName == QStringLiteral("..")) {
        out.result = UrlWrite::EmptyName;
        return out;
    }
    QString extension = QStringLiteral("url");
    QString takenName, takenExt;
    qint32 index = 0;
    bool taken = ShellNames::nnNameTaken(folder, name, QStringLiteral("url"), takenName, takenExt, index, false);
    if (!taken && QFileInfo::exists(WinPath::toNative(q.PathAndSlash(folder) + diskName + QStringLiteral(".url")))) {
        // Another display name stored under the same name on disk: that file would be written over.
        taken = true;
        takenName = diskName;
        takenExt = QStringLiteral("url");
        index = 0;
    }
    if (taken) {
        const QString existing = q.PathAndSlash(folder) + takenName + (takenExt.isEmpty() ? QString() : QLatin1Char('.') + takenExt);
        switch (ShellNames::nnAskExists(existing, 0, name + QStringLiteral(".url"))) {
        case 1:  // Заменить
            diskName = takenName;
            extension = takenExt;
            break;
        case 2:  // Переименовать
            out.result = UrlWrite::Rename;
            return out;
        case 4: {  // Дублировать имя
            QString baseName = index == 0 ? diskName : takenName;
            QString baseExt = index == 0 ? QStringLiteral("url") : takenExt;
            ShellNames::nnGenerateFSOName(folder, baseName, baseExt, diskName, extension);
            break;
        }
        default:
            out.result = UrlWrite::Cancelled;
            return out;
        }
    }
    const QString path = q.PathAndSlash(folder) + diskName + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    auto put = [&path](const QString &section, const QString &key, const QString &value) {
        return Profile::WritePrivateProfileString(section, key, ProjectInfo::oneLine(value), path);
    };
    bool ok = true;
    // The keys go into the file in one write: a full disk leaves no link without its address.
    Profile::WriteScope whole;
    if (!f.iconFile.isEmpty()) {
        ok = put(kInternetShortcut, QStringLiteral("IconFile"), f.iconFile) && ok;
        ok = put(kInternetShortcut, QStringLiteral("IconIndex"), QString::number(f.iconIndex)) && ok;
    }
    QString address = f.address;
    if (isFtpAddress(address)) {
        QString rest;
        if (splitFtpAccount(address, f.ftp.user, f.ftp.password, rest))
            address = rest;
        const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
        ok = put(kTovrel, QStringLiteral("User"), f.ftp.user) && ok;
        ok = put(kTovrel, QStringLiteral("Method"), QStringLiteral("1")) && ok;
        ok = put(kTovrel, QStringLiteral("Password"), FtpWork::EncodeFtpPassword(f.ftp.password, 1)) && ok;
        ok = put(kTovrel, QStringLiteral("ShowFolders"), flag(f.ftp.showFolders)) && ok;
        ok = put(kTovrel, QStringLiteral("UseTemplforSubFolders"), flag(f.ftp.useTemplForSubFolders)) && ok;
        ok = put(kTovrel, QStringLiteral("PassiveMode"), flag(f.ftp.passiveMode)) && ok;
        ok = put(kTovrel, QStringLiteral("Template"), f.ftp.templ) && ok;
        ok = put(kTovrel, QStringLiteral("Comments"), f.ftp.comments) && ok;
        ok = put(kTovrel, QStringLiteral("LocalPath"), f.ftp.localPath) && ok;
        out.iconKey = QStringLiteral("FTP_CloseFold");
    }
    ok = put(kInternetShortcut, QStringLiteral("URL"), address) && ok;
    ok = whole.commit() && ok;
    if (!ok || !QFileInfo::exists(WinPath::toNative(path))) {
        Boxes::MsgBox(QStringLiteral("Произошла ошибка. Возможно, что введённое Вами имя проекта недопустимо"),
                      Boxes::vbCritical);
        out.result = UrlWrite::Failed;
        return out;
    }
    if (diskName.compare(name, Qt::CaseInsensitive) != 0) {
        if (out.iconKey.isEmpty())
            ShellNames::nnAppendRecord(folder, diskName, extension, name, QStringLiteral("url"), 0);
        else
            ShellNames::nnAppendRecord(folder, diskName, extension, name, QString(), 2);
    }
    out.result = UrlWrite::Written;
    out.file = path;
    out.name = name;
    return out;
}

UrlFields urlFieldsOf(const QVariantMap &a)
{
    UrlFields f;
    f.name = a.value(QStringLiteral("name")).toString();
    f.address = a.value(QStringLiteral("address")).toString();
    f.iconFile = a.value(QStringLiteral("iconFile")).toString();
    f.iconIndex = a.value(QStringLiteral("iconIndex")).toInt();
    // The FTP side as the window left it: its load defaults, or what its FTP button set.
    const FtpSettings defaults;
    f.ftp.user = a.value(QStringLiteral("User"), defaults.user).toString();
    f.ftp.password = a.value(QStringLiteral("Password"), defaults.password).toString();
    f.ftp.passiveMode = a.value(QStringLiteral("PassiveMode"), defaults.passiveMode).toBool();
    f.ftp.showFolders = a.value(QStringLiteral("ShowFolders"), defaults.showFolders).toBool();
    f.ftp.useTemplForSubFolders = a.value(QStringLiteral("UseTemplforSubFolders"), defaults.useTemplForSubFolders).toBool();
    f.ftp.templ = a.value(QStringLiteral("Template"), defaults.templ).toString();
    f.ftp.comments = a.value(QStringLiteral("Comments")).toString();
    f.ftp.localPath = a.value(QStringLiteral("LocalPath")).toString();
    return f;
}

namespace {

// The folder of the link that askUrlLink is asking for, while its window is shown.
std::optional<QString> &askedFolder()
{
    static std::optional<QString> folder;
    return folder;
}

} // namespace

bool urlWindowWrite(const QVariantMap &fields, UrlOutcome &outcome, bool &closes)
{
    if (!askedFolder())
        return false;
    closes = false;
    try {
        outcome = writeUrlProject(*askedFolder(), urlFieldsOf(fields));
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле frmNewURLPrj.OKButton_click \n") + QString::number(e.number()) +
                          e.description(),
                      Boxes::vbCritical);
        outcome = {};
        outcome.result = UrlWrite::Failed;
        closes = true;
        return true;
    }
    closes = outcome.result == UrlWrite::Written || outcome.result == UrlWrite::Cancelled;
    return true;
}

QVariantMap outcomeFields(const UrlOutcome &o)
{
    return {{QStringLiteral("written"), true},
            {QStringLiteral("writeResult"), int(o.result)},
            {QStringLiteral("writtenFile"), o.file},
            {QStringLiteral("writtenIconKey"), o.iconKey},
            {QStringLiteral("writtenName"), o.name}};
}

UrlOutcome askUrlLink(const QString &folder, QVariantMap args, QVariantMap &answer)
{
    UrlOutcome cancelled;
    cancelled.result = UrlWrite::Cancelled;
    for (int round = 0; round < 100; ++round) {
        askedFolder() = folder;
        answer = Boxes::Dialog(QStringLiteral("frmNewURLPrj"), args);
        askedFolder().reset();
        // The window wrote the link itself (or was closed by "Отменить" or an error).
        if (answer.value(QStringLiteral("written")).toBool()) {
            UrlOutcome o;
            o.result = UrlWrite(answer.value(QStringLiteral("writeResult")).toInt());
            o.file = answer.value(QStringLiteral("writtenFile")).toString();
            o.iconKey = answer.value(QStringLiteral("writtenIconKey")).toString();
            o.name = answer.value(QStringLiteral("writtenName")).toString();
            return o;
        }
        if (answer.isEmpty() || answer.value(QStringLiteral("CancelDlg"), true).toBool())
            return cancelled;
        const UrlOutcome o = writeUrlProject(folder, urlFieldsOf(answer));
        if (o.result == UrlWrite::Written || o.result == UrlWrite::Cancelled)
            return o;
        // An answer given without the window: asked again as it was left.
        for (auto it = answer.cbegin(); it != answer.cend(); ++it)
            if (it.key() != QLatin1String("CancelDlg"))
                args.insert(it.key(), it.value());
    }
    return cancelled;
}

UrlMade makeUrlProject(Host &host, int panel)
{
    UrlMade made;
    QVariantMap answer;
    const QString folder = host.panelFolder(panel);
    const UrlOutcome o = askUrlLink(folder, {{QStringLiteral("LvwIndex"), panel}}, answer);
    if (o.result == UrlWrite::Written) {
        host.relist(panel, folder, o.iconKey, o.name, Listing::AsShownWithAltFolders);
        made.created = true;
        made.outcome = o;
    }
    return made;
}

} // namespace NewProject
