#include "Tovrel/tools/DiskFormat.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace DiskFormat {

namespace {

bool flag(const QJsonValue &v)
{
    // lsblk writes booleans, older versions "0"/"1".
    return v.isBool() ? v.toBool() : v.toString() == QLatin1String("1") || v.toInt() == 1;
}

QStringList mountsOf(const QJsonObject &o)
{
    QStringList out;
    for (const QJsonValue &m : o.value(QStringLiteral("mountpoints")).toArray())
        if (!m.toString().isEmpty())
            out << m.toString();
    const QString single = o.value(QStringLiteral("mountpoint")).toString();
    if (!single.isEmpty() && !out.contains(single))
        out << single;
    return out;
}

bool holdsAny(const QStringList &mounts, const QStringList &folders)
{
    for (const QString &m : mounts) {
        const QString base = QDir::cleanPath(m);
        for (const QString &f : folders) {
            const QString path = QDir::cleanPath(f);
            if (path == base || base == QLatin1String("/") || path.startsWith(base + u'/'))
                return true;
        }
    }
    return false;
}

Device deviceOf(const QJsonObject &o, const QString &model)
{
    Device d;
    d.path = o.value(QStringLiteral("path")).toString();
    d.label = o.value(QStringLiteral("label")).toString();
    const QJsonValue size = o.value(QStringLiteral("size"));
    d.size = size.isString() ? size.toString().toLongLong() : qint64(size.toDouble());
    d.model = model;
    d.mountpoints = mountsOf(o);
    return d;
}

} // namespace

QStringList lsblkArguments()
{
    return {QStringLiteral("-J"), QStringLiteral("-b"), QStringLiteral("-o"),
            QStringLiteral("PATH,TYPE,RM,HOTPLUG,RO,SIZE,LABEL,MODEL,MOUNTPOINTS")};
}

QList<Device> removableDevices(const QByteArray &lsblkJson, const QStringList &protectedFolders)
{
    QList<Device> out;
    const QJsonArray disks = QJsonDocument::fromJson(lsblkJson).object().value(QStringLiteral("blockdevices")).toArray();
    for (const QJsonValue &dv : disks) {
        const QJsonObject disk = dv.toObject();
        if (disk.value(QStringLiteral("type")).toString() != QLatin1String("disk"))
            continue;  // optical drives, loop and RAM devices
        if (!flag(disk.value(QStringLiteral("rm"))) && !flag(disk.value(QStringLiteral("hotplug"))))
            continue;  // a fixed disk
        if (flag(disk.value(QStringLiteral("ro"))))
            continue;
        const QJsonArray parts = disk.value(QStringLiteral("children")).toArray();
        // A disk any of whose partitions holds a protected folder is listed, every part guarded.
        QStringList allMounts = mountsOf(disk);
        for (const QJsonValue &pv : parts)
            allMounts << mountsOf(pv.toObject());
        const bool guarded = holdsAny(allMounts, protectedFolders);
        const QString model = disk.value(QStringLiteral("model")).toString().trimmed();
        auto add = [&](const QJsonObject &o) {
            Device d = deviceOf(o, model);
            d.guarded = guarded;
            out << d;
        };
        if (parts.isEmpty()) {
            add(disk);
            continue;
        }
        for (const QJsonValue &pv : parts) {
            const QJsonObject part = pv.toObject();
            if (part.value(QStringLiteral("type")).toString() != QLatin1String("part") || flag(part.value(QStringLiteral("ro"))))
                continue;
            add(part);
        }
    }
    return out;
}

QString caption(const Device &device)
{
    QString text = device.path;
    if (!device.label.isEmpty())
        text += QStringLiteral(" «") + device.label + QStringLiteral("»");
    else if (!device.model.isEmpty())
        text += QStringLiteral(" (") + device.model + u')';
    if (device.size > 0)
        text += u' ' + QLocale(QLocale::Russian, QLocale::Russia)
                          .formattedDataSize(device.size, 1, QLocale::DataSizeTraditionalFormat)
                          .replace(QStringLiteral("KB"), QStringLiteral("КБ"))
                          .replace(QStringLiteral("MB"), QStringLiteral("МБ"))
                          .replace(QStringLiteral("GB"), QStringLiteral("ГБ"))
                          .replace(QStringLiteral("TB"), QStringLiteral("ТБ"))
                          .replace(QStringLiteral("bytes"), QStringLiteral("байт"));
    return text;
}

QString confirmation(const Device &device)
{
    return QStringLiteral("Все данные на устройстве ") + caption(device) +
           QStringLiteral(" будут уничтожены.\r\nФорматировать это устройство?");
}

QList<Step> formatSteps(const Device &device)
{
    QList<Step> steps;
    if (!device.mountpoints.isEmpty())
        steps << Step{QStringLiteral("udisksctl"),
                      {QStringLiteral("unmount"), QStringLiteral("--block-device"), device.path}};
    steps << Step{QStringLiteral("mkfs"), {QStringLiteral("-t"), QStringLiteral("vfat"), device.path}};
    return steps;
}

} // namespace DiskFormat
