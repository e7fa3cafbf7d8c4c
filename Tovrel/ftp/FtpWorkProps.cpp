#include "Tovrel/ftp/FtpWorkProps.h"

#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/FtpNames.h"
#include "Tovrel/ftp/FtpWorkFile.h"

#include <QRegularExpression>

namespace FtpWorkProps {

namespace {

const char *const kText[] = {"name", "server", "folder", "templ", "port", "login", "password", "comments", "localName"};

QString *textField(Form &f, int i)
{
    QString *fields[] = {&f.name, &f.server, &f.folder, &f.templ, &f.port, &f.login, &f.password, &f.comments, &f.localName};
    return fields[i];
}

const char *const kFlags[] = {"passive", "showFolders", "useTemplSubFolders", "child", "inChild", "transp", "OKFlag", "CancelFlag"};

bool *flagField(Form &f, int i)
{
    bool *flags[] = {&f.passive, &f.showFolders, &f.useTemplSubFolders, &f.child, &f.inChild, &f.transp, &f.okFlag, &f.cancelFlag};
    return flags[i];
}

} // namespace

Form Form::design()
{
    Form f;
    f.password = FtpWork::anonymousPassword();
    return f;
}

QVariantMap toArguments(const Form &form)
{
    Form f = form;
    QVariantMap m;
    for (int i = 0; i < int(std::size(kText)); ++i)
        m.insert(QString::fromLatin1(kText[i]), *textField(f, i));
    for (int i = 0; i < int(std::size(kFlags)); ++i)
        m.insert(QString::fromLatin1(kFlags[i]), *flagField(f, i));
    m.insert(QStringLiteral("paths"), f.paths);
    m.insert(QStringLiteral("masks"), f.masks);
    m.insert(QStringLiteral("cmbSort"), f.sort);
    return m;
}

Form fromArguments(const QVariantMap &m)
{
    Form f = Form::design();
    for (int i = 0; i < int(std::size(kText)); ++i)
        if (m.contains(QString::fromLatin1(kText[i])))
            *textField(f, i) = m.value(QString::fromLatin1(kText[i])).toString();
    for (int i = 0; i < int(std::size(kFlags)); ++i)
        if (m.contains(QString::fromLatin1(kFlags[i])))
            *flagField(f, i) = m.value(QString::fromLatin1(kFlags[i])).toBool();
    if (m.contains(QStringLiteral("paths")))
        f.paths = m.value(QStringLiteral("paths")).toStringList();
    if (m.contains(QStringLiteral("masks")))
        f.masks = m.value(QStringLiteral("masks")).toStringList();
    if (m.contains(QStringLiteral("cmbSort")))
        f.sort = m.value(QStringLiteral("cmbSort")).toInt();
    return f;
}

Form readWork(const QString &urlFile, const QString &shownName)
{
    Form f = Form::design();
    f.name = shownName;
    const FtpWork::UrlParts u = FtpWork::ParseFtpUrl(FtpWork::readAddress(urlFile));
    f.server = u.server;
    f.port = u.port;
    f.folder = u.folder;
    FtpWork::WorkProps p;
    p.user = u.user;
    p.password = u.password;
    FtpWork::ReadFtpWorkProps(urlFile, p);
    f.login = p.user;
    f.password = p.password;
    f.templ = p.templ;
    f.showFolders = p.showFolders;
    f.useTemplSubFolders = p.useTemplForSubFolders;
    f.passive = p.passiveMode;
    f.comments = p.comments;
    if (!p.localPath.isEmpty()) {
        const WorkEntry w = Works::ParseWorkLine(p.localPath);
        f.localName = w.Name;
        f.paths = w.Paths;
        f.paths.removeAll(QString());
        f.masks = w.Template.split(u',', Qt::SkipEmptyParts);
        f.child = w.ShowSubFolders;
        f.inChild = w.TemplateInSubFolders;
        f.transp = w.Transparent;
        f.sort = w.Sort;
    }
    if (f.masks.isEmpty())
        f.masks = QStringList{QStringLiteral("*.*")};
    return f;
}

QString workAddress(Form &f)
{
    if (!f.folder.startsWith(u'/'))
        f.folder.prepend(u'/');
    return FtpWork::buildAddress(f.server, f.port, f.folder);
}

QString panelAddress(const Form &f)
{
    QString a = QStringLiteral("ftp://") + f.server;
    if (f.port.trimmed().toInt() > 0)
        a += u':' + f.port;
    if (!f.folder.isEmpty()) {
        if (!a.endsWith(u'/'))
            a += u'/';
        a += FtpNames::StripLeadingSlash(f.folder);
    }
    return a;
}

WorkEntry localWork(const Form &f, bool typedName)
{
    WorkEntry w;
    w.Name = typedName ? f.localName : QString(f.localName).replace(u',', u' ').replace(u';', u' ').trimmed();
    w.Paths = f.paths;
    w.Template = f.masks.join(u',');
    w.ShowSubFolders = f.child;
    w.TemplateInSubFolders = f.inChild;
    w.Transparent = f.transp;
    w.Sort = f.sort;
    return w;
}

QString localLine(const Form &f, bool typedName)
{
    // A work without a local folder has no local side at all.
    if (f.paths.isEmpty())
        return {};
    return Works::BuildWorkLine(localWork(f, typedName));
}

bool write(const QString &urlFile, const QString &address, const Form &f, const QString &local)
{
    FtpWork::WorkProps p;
    p.user = f.login;
    p.password = f.password;
    p.showFolders = f.showFolders;
    p.useTemplForSubFolders = f.useTemplSubFolders;
    p.passiveMode = f.passive;
    p.templ = f.templ;
    p.comments = oneLine(f.comments);
    p.localPath = local;
    return FtpWork::WriteFtpWorkProps(urlFile, address, p, 1);
}

QString diskName(const QString &typed)
{
    QString t = typed;
    return cQuenta::instance().ReplNotAllowedSymb(t).trimmed();
}

QString oneLine(const QString &comments)
{
    return QString(comments).remove(QRegularExpression(QStringLiteral("[\r\n]")));
}

} // namespace FtpWorkProps
