#include "Tovrel/ftp/FtpWorkWindows.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Core/Vb.h"
#include "Platform/Forms/ListItem.h"
#include "Tovrel/ftp/FtpNames.h"
#include "Tovrel/ftp/FtpWorkFile.h"

#include <QFile>
#include <QFileInfo>


namespace FtpWorkWindows {

namespace {

const QString kUrl = QStringLiteral(".url");
const QString kUrlExtension = QStringLiteral("url");
constexpr qint32 kFtpWorkKind = 2;
// The item's columns of its folder number and of its display-name record.
constexpr int kColAlt = 5, kColNewName = 6;

QString nativeOf(const QString &path)
{
    return WinPath::toNative(path);
}

QString parentOf(const QString &path)
{
    const qsizetype at = path.lastIndexOf(u'\\');
    return at < 0 ? QString() : path.left(at + 1);
}

QString slashed(const QString &folder)
{
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

} // namespace

bool showForm(FtpWorkProps::Form &form)
{
    form.okFlag = form.cancelFlag = false;
    const QVariantMap answer = Boxes::Dialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(form));
    if (answer.isEmpty())
        return false;
    form = FtpWorkProps::fromArguments(answer);
    return form.okFlag;
}

bool editWork(QString &urlFile, Forms::ListItem *item, NameTable *names)
{
    FtpWorkProps::Form form = FtpWorkProps::readWork(urlFile, item ? item->Text() : FtpNames::LastPathSegment(urlFile));
    if (!showForm(form))
        return false;
    return WriteFTPProp(urlFile, item, form, names);
}

bool editUrlFile(const QString &urlFile)
{
    QString name = FtpNames::LastPathSegment(urlFile);
    if (name.endsWith(kUrl, Qt::CaseInsensitive))
        name.chop(kUrl.size());
    FtpWorkProps::Form form = FtpWorkProps::readWork(urlFile, name);
    // The local work is read and left: the window shows its fields as it loads them.
    const FtpWorkProps::Form loaded = FtpWorkProps::Form::design();
    form.localName = loaded.localName;
    form.paths = loaded.paths;
    form.masks = loaded.masks;
    form.child = loaded.child;
    form.inChild = loaded.inChild;
    form.transp = loaded.transp;
    if (!showForm(form))
        return false;
    FtpWork::WorkProps kept;
    FtpWork::ReadFtpWorkProps(urlFile, kept);
    return FtpWorkProps::write(urlFile, FtpWorkProps::workAddress(form), form, kept.localPath);
}

bool WriteFTPProp(QString &urlFile, Forms::ListItem *item, FtpWorkProps::Form &form, NameTable *names)
{
    for (;;) {
        const QString address = FtpWorkProps::workAddress(form);
        const QString local = FtpWorkProps::localLine(form, false);
        if (!item)
            return FtpWorkProps::write(urlFile, address, form, local);
        const QString typed = form.name;
        QString disk = FtpWorkProps::diskName(typed);
        QString target = parentOf(urlFile) + disk + kUrl;
        const QString oldDisk = FtpNames::LastPathSegment(urlFile).chopped(kUrl.size());
        // The item's record in the panel's table, and the folder number it lives in.
        qint32 record = names ? qint32(Vb::Val(item->SubItems(kColNewName))) : 0;
        const qint32 pathNumber = names ? qint32(Vb::Val(item->SubItems(kColAlt))) : 0;
        if (record < 1 || !names || record > names->size())
            record = 0;
        bool taken = false;
        if (disk.isEmpty() || disk != typed) {
            // A name no file may carry: the file keeps its name and the name becomes a display
            // name, taken when another work of the folder shows it.
            target = urlFile;
            disk = oldDisk;
            for (qint32 i = 1; names && i <= names->size() && !taken; ++i) {
                const NameRecord &r = names->at(i - 1);
                taken = i != record && !r.Skipped && r.NewName == typed && r.NewExtension == kUrlExtension &&
                        r.IconType == kFtpWorkKind && r.pathNumber == pathNumber;
            }
        } else {
            taken = target.compare(urlFile, Qt::CaseInsensitive) != 0 && QFileInfo::exists(nativeOf(target));
        }
        if (taken) {
            const int r = Boxes::MsgBox(QStringLiteral("Удалённый Рабочий каталог с именем\r\n") + typed +
                                            QStringLiteral("\r\nуже существует. Дублировать имя?"),
                                        Boxes::vbYesNo | Boxes::vbDefaultButton2 | Boxes::vbExclamation,
                                        QStringLiteral("Переименование проекта или файла"));
            if (r != Boxes::vbYes) {
                form.name = item->Text();
                if (!showForm(form))
                    return false;
                continue;
            }
            // Both works stay: this one keeps its file.
            target = urlFile;
            disk = oldDisk;
        }
        if (target.compare(urlFile, Qt::CaseInsensitive) != 0) {
            QFile from(nativeOf(urlFile));
            if (!from.rename(nativeOf(target))) {
                Boxes::MsgBox(QStringLiteral("Не удаётся переименовать файл\r\n") + urlFile + QStringLiteral("\r\n") +
                                  from.errorString(),
                              Boxes::vbCritical, QStringLiteral("Переименование проекта или файла"));
                return false;
            }
            urlFile = target;
        }
        item->setTag(disk + kUrl);
        if (!FtpWorkProps::write(urlFile, address, form, local))
            return false;
        if (!names) {
            item->setText(disk == typed ? typed : item->Text());
            return true;
        }
        // The display name: a record while it differs from the name on disk, none otherwise.
        if (record > 0) {
            NameRecord &r = (*names)[record - 1];
            if (typed != disk) {
                r.NewName = typed;
                r.WinName = disk;
            } else {
                r.Skipped = true;
                record = 0;
            }
        } else if (typed != disk) {
            record = ShellNames::nnAddItemTo(*names, disk, kUrlExtension, typed, kUrlExtension, kFtpWorkKind, pathNumber);
        }
        ShellNames::nnSaveTable(*names, pathNumber, parentOf(urlFile));
        item->setSubItems(kColNewName, QString::number(record));
        item->setText(typed);
        return true;
    }
}

QString newWork(const QString &folder, QString *shownName)
{
    FtpWorkProps::Form form = FtpWorkProps::Form::design();
    if (!showForm(form))
        return {};
    QString typed = form.name;
    QString disk = FtpWorkProps::diskName(typed);
    if (disk.isEmpty())
        return {};
    QString file = slashed(folder) + disk + kUrl;
    // A name taken by another work is asked again until it is free or left empty.
    while (QFileInfo::exists(nativeOf(file))) {
        typed = Boxes::InputBox(QStringLiteral("Проект с именем ") + disk + QStringLiteral(" уже существует! Введите другое имя:"),
                                QStringLiteral("Ввод имени проекта"), disk);
        disk = FtpWorkProps::diskName(typed);
        if (disk.isEmpty())
            return {};
        form.name = disk;
        file = slashed(folder) + disk + kUrl;
    }
    if (!WriteFTPProp(file, nullptr, form)) {
        Boxes::MsgBox(QStringLiteral("Не удаётся записать файл\r\n") + file, Boxes::vbCritical);
        return {};
    }
    // A name no file may carry is kept as the work's display name.
    const bool display = disk.compare(typed, Qt::CaseInsensitive) != 0;
    if (display)
        ShellNames::nnAppendRecord(folder, disk, kUrlExtension, typed, kUrlExtension, kFtpWorkKind);
    if (shownName)
        *shownName = display ? typed : disk;
    return file;
}

QString SaveFtpPanelAsWork(const PanelFtpState &s, const QString &folder, const LocalSide &other)
{
    const QString answer = Boxes::InputBox(QStringLiteral("Введите имя проекта:"),
                                           QStringLiteral("Создание ссылки на ресурс в Интернете"),
                                           FtpNames::LastPathSegment(s.CurrentDir));
    if (answer.isEmpty())
        return {};
    const QString disk = FtpWorkProps::diskName(answer);
    if (disk.isEmpty())
        return {};
    // A work of that name is written over key by key: its other keys (its icon…) stay.
    const QString file = slashed(folder) + disk + kUrl;
    FtpWorkProps::Form form = FtpWorkProps::Form::design();
    form.passive = s.PassiveMode;
    form.showFolders = s.ShowFolders;
    form.useTemplSubFolders = s.UseTemplforSubFolders;
    form.comments.clear();
    form.login = s.User;
    form.password = s.Password;
    form.folder = s.CurrentDir;
    form.port = s.Port;
    form.server = s.Server;
    form.templ = s.Template;
    form.paths.clear();
    if (!other.folder.isEmpty()) {
        if (QFileInfo(nativeOf(other.folder)).isDir()) {
            form.paths << slashed(other.folder);
            form.localName = QFileInfo(nativeOf(other.folder)).fileName();
        }
        for (const QString &alt : other.altFolders) {
            if (!QFileInfo(nativeOf(alt)).isDir())
                continue;
            if (form.localName.isEmpty())
                form.localName = QFileInfo(nativeOf(alt)).fileName();
            form.paths << alt;
        }
        form.child = other.showSubFolders;
        form.masks.clear();
        for (const QString &m : other.templ.split(u',', Qt::SkipEmptyParts))
            if (!m.trimmed().isEmpty())
                form.masks << m.trimmed();
    }
    form.inChild = true;
    form.transp = false;
    if (!showForm(form))
        return {};
    const QString local = form.paths.isEmpty() ? QString() : FtpWorkProps::localLine(form, true);
    const QString address = FtpWorkProps::panelAddress(form);
    if (!FtpWorkProps::write(file, address, form, local)) {
        Boxes::MsgBox(QStringLiteral("Не удаётся записать файл\r\n") + file, Boxes::vbCritical);
        return {};
    }
    return file;
}

} // namespace FtpWorkWindows
