#include "NewNameTable/WelkServices.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"

#include <QFile>
#include <QVariantMap>
#include <mutex>

QString WelkServices::PathAndSlash(const QString &Path)
{
    if (Path.isEmpty() || Path.endsWith(u'\\'))
        return Path;
    return Path + u'\\';
}

QString WelkServices::Dir_parent(QString &Path)
{
    if (Path.isEmpty())
        return {};
    if (Path.indexOf(u':') == 1 && Path.size() <= 3)
        return Path;
    if (Path.endsWith(u'\\'))
        Path.chop(1);
    const int i = Path.lastIndexOf(u'\\');
    return i < 0 ? QString() : Path.left(i);
}

QString WelkServices::FileTitle(const QString &Path)
{
    QString copy = Path;
    const QString parent = Dir_parent(copy);
    if (parent.isEmpty())
        return copy;
    const int n = int(copy.size() - parent.size() - 1);
    if (n < 0)
        Vb::raise(Vb::errInvalidProcedureCall);
    return copy.right(n);
}

QString WelkServices::ReplNotAllowedSymb(QString &txt)
{
    QString s = txt;
    s.replace(u'"', QStringLiteral("''"));
    for (QChar c : {u'*', u'/', u'\\', u':'})
        s.replace(c, u' ');
    s.replace(u'?', u'&');
    for (QChar c : {u'>', u'<', u'|'})
        s.replace(c, u' ');
    s.replace(QChar(0x00AB), QStringLiteral("''"));
    s.replace(QChar(0x00BB), QStringLiteral("''"));
    s.replace(QChar(0x2013), u'-');
    s.replace(QChar(0x2014), u'-');
    txt = Vb::Trim(s);
    return txt;
}

bool WelkServices::isFTPCloseFold(const QString &FilePath)
{
    const int dot = FilePath.lastIndexOf(u'.');
    if (dot < 0 || !Vb::TextEquals(FilePath.mid(dot + 1), QStringLiteral("url")))
        return false;
    QFile f(WinPath::toNative(FilePath));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bool inSection = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(u'[')) {
            inSection = Vb::TextEquals(line, QStringLiteral("[InternetShortcut]"));
            continue;
        }
        const int eq = line.indexOf(u'=');
        if (inSection && eq > 0 && Vb::TextEquals(line.left(eq).trimmed(), QStringLiteral("URL")))
            return Vb::TextStartsWith(Vb::Trim(line.mid(eq + 1)), QStringLiteral("ftp://"));
    }
    return false;
}

QString WelkServices::GetProjectsRoot()
{
    return {};
}

bool WelkServices::InputFileName(QString &FileName, QString &FileExt, const QString &IconFilePath)
{
    const QVariantMap answer = Boxes::Dialog(
        QStringLiteral("frmInputFileName"),
        {{QStringLiteral("FileName"), FileName},
         {QStringLiteral("FileExtension"), FileExt},
         {QStringLiteral("FilePath"), IconFilePath},
         {QStringLiteral("Caption"), QStringLiteral("Переименование файла или папки")}});
    if (!answer.value(QStringLiteral("OKFlag")).toBool())
        return false;
    FileName = answer.value(QStringLiteral("FileName")).toString();
    FileExt = answer.value(QStringLiteral("FileExtension")).toString();
    return true;
}

QList<WelkServices::FolderLinks> WelkServices::ReadTreeLinks(const QString &)
{
    return {};
}

void WelkServices::RemoveBackLinks(const QList<FolderLinks> &)
{
}

namespace {

std::mutex &servicesMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<WelkServices> &servicesSlot()
{
    static std::shared_ptr<WelkServices> s = std::make_shared<WelkServices>();
    return s;
}

} // namespace

std::shared_ptr<WelkServices> WelkServices::standard()
{
    std::lock_guard lock(servicesMutex());
    return servicesSlot();
}

void WelkServices::setStandard(std::shared_ptr<WelkServices> services)
{
    std::lock_guard lock(servicesMutex());
    servicesSlot() = services ? std::move(services) : std::make_shared<WelkServices>();
}
