// Names a server lists and paths of FTP sites: a name taken as safe is one local name, a safe
// relative path is made of safe names, every name matches "*", and a joined remote path begins
// with one "/".
#include "Tovrel/ftp/FtpNames.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray input = FuzzSupport::bytes(data, size);
    const QString text = QString::fromUtf8(input);
    const qsizetype cut = text.indexOf(u'\n');
    const QString name = cut < 0 ? text : text.left(cut);
    const QString other = cut < 0 ? QString() : text.mid(cut + 1);

    if (FtpNames::isSafeName(name)) {
        if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\'))
            __builtin_trap();
        for (QChar c : name)
            if (c.category() == QChar::Other_Control)
                __builtin_trap();
    }
    if (FtpNames::isSafeRelativePath(name))
        for (const QString &part : name.split(u'/'))
            if (!FtpNames::isSafeName(part))
                __builtin_trap();
    if (!NameMask::IsMask(name, QStringLiteral("*")))
        __builtin_trap();
    (void)NameMask::IsMask(name, other);
    (void)FtpNames::matchesTemplate(name, other);
    (void)FtpNames::LastPathSegment(text);
    (void)FtpNames::FtpParentPath(text);
    (void)FtpNames::StripLeadingSlash(text);
    (void)FtpNames::IsURlFTP(text);
    if (!FtpNames::joinRemote(name, other).startsWith(u'/'))
        __builtin_trap();
    FtpNames::LocalTimes times;
    if (input.size() >= 8) {
        quint64 ticks = 0;
        memcpy(&ticks, input.constData(), sizeof ticks);
        (void)times.text(ticks);
    }
    return 0;
}
