/*
 * Reads and writes a folder's panel view as keys of its desktop.ini, and works out the painted
 * size of a background picture. Reading and writing share the section names and the text form of
 * colours, so a change on one side needs the same on the other. Runtime errors caught while
 * writing end in a message box, and the caller gets no result to test.
 */
#include "Tovrel/services/DesktopIni.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFileInfo>

namespace DesktopIni {

namespace {
const QString kViewSection = QStringLiteral("{BE098140-A513-11D0-A3A4-00C04FD706EC}");
const QString kOwnSection = QStringLiteral("Tovrel");

QString iniOf(const QString &folder)
{
    return cQuenta::instance().PathAndSlash(folder) + QStringLiteral("desktop.ini");
}

// A directory of that name does not count.
bool fileExists(const QString &winPath)
{
    return QFileInfo(WinPath::toNative(winPath)).isFile();
}
} // namespace

// The top bit marks a system colour number instead of an RGB value, which makes the result
// negative as a signed number.
qint32 DefaultTextColor()
{
    return qint32(0x80000008u);
}

qint32 DefaultTextBackground()
{
    return qint32(0x80000005u);
}

// Goes through quint32 because a system colour is negative and would otherwise get a minus sign.
// 255 gives "0xFF", the default text colour "0x80000008".
QString colourText(qint32 colour)
{
    return QStringLiteral("0x") + QString::number(quint32(colour), 16).toUpper();
}

// Reads unsigned and casts back, so a system colour regains its negative value. "0xFF" gives 255;
// "12" has nothing left after the cut and gives fallback, as does a number beyond 32 bits.
qint32 colourValue(const QString &text, qint32 fallback)
{
    bool ok = false;
    const quint32 v = text.mid(2).trimmed().toUInt(&ok, 16);
    return ok ? qint32(v) : fallback;
}

void Read_desktop_ini(const QString &folder, QString &picture, qint32 &textColour, qint32 &backColour, qint32 &method)
{
    const QString ini = iniOf(folder);
    if (!fileExists(ini)) {
        picture.clear();
        textColour = DefaultTextColor();
        backColour = DefaultTextBackground();
        method = kDefaultMethod;
        return;
    }
    try {
        const QString value = Profile::GetPrivateProfileString(kViewSection, QStringLiteral("IconArea_Image"), QString(), 1024, ini);
        if (value.isEmpty())
            picture.clear();
        else if (value.size() >= 2 && value.at(1) == QLatin1Char(':'))
            picture = fileExists(value) ? value : QString();
        else {
            // Without a drive letter the value is taken as relative to the folder.
            const QString joined = cQuenta::instance().PathAndSlash(folder) + value;
            picture = fileExists(joined) ? joined : QString();
        }
    } catch (const Vb::VbError &e) {
        // Error 76, path not found, passes without a message. After any error caught here picture
        // keeps what the caller passed in, while the colours and the method are still read.
        if (e.number() != 76)
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле Read_desktop_ini") + QStringLiteral("\r\n") +
                          QString::number(e.number()) + QStringLiteral("  ") + e.description());
    }
    const QString text = Profile::GetPrivateProfileString(kViewSection, QStringLiteral("IconArea_Text"), QString(), 25, ini);
    textColour = text.isEmpty() ? DefaultTextColor() : colourValue(text, DefaultTextColor());
    const QString back = Profile::GetPrivateProfileString(kViewSection, QStringLiteral("IconArea_TextBackground"), QString(), 1024, ini);
    backColour = back.isEmpty() ? DefaultTextBackground() : colourValue(back, DefaultTextBackground());
    // The default text equals kDefaultMethod, 5 x 65536 + 0, so a file without this key reads like
    // a folder without a file.
    const QString m = Profile::GetPrivateProfileString(kOwnSection, QStringLiteral("Method"), QStringLiteral("327680"), 1024, ini);
    // A method beyond a Long overflows, as in VB: the folder keeps the default one.
    try {
        method = Vb::CLng(Vb::Val(m));
    } catch (const Vb::VbError &) {
        method = kDefaultMethod;
    }
}

void Write_desktop_ini(const QString &folder, const QString &picture, qint32 textColour, qint32 backColour,
                       qint32 method, int activePanel)
{
    try {
        const QString nativeFolder = WinPath::toNative(folder);
        if (activePanel == 3 && !QFileInfo(nativeFolder).isDir()) {
            // mkdir makes one level only, so a missing parent ends in error 76 and nothing is
            // written.
            if (!QDir().mkdir(nativeFolder))
                Vb::raise(76, QStringLiteral("Path not found"));
            Files::SetAttr(folder, Files::vbHidden);
        }
        const QString ini = iniOf(folder);
        // A read-only file is written too; it ends Hidden alone in any case.
        if (fileExists(ini) && (Files::GetAttr(ini) & Files::vbReadOnly))
            Files::SetAttr(ini, Files::GetAttr(ini) & ~Files::vbReadOnly & Files::kStoredBits);
        // Turns a failed write into an error, which skips the remaining keys; those already
        // written stay.
        auto write = [&](const QString &section, const QString &key, const QString &value) {
            if (!Profile::WritePrivateProfileString(section, key, value, ini))
                Vb::raise(75, QStringLiteral("Path/File access error"));
        };
        write(kViewSection, QStringLiteral("IconArea_Image"), picture);
        write(kViewSection, QStringLiteral("IconArea_Text"), colourText(textColour));
        write(kViewSection, QStringLiteral("IconArea_TextBackground"), colourText(backColour));
        write(kOwnSection, QStringLiteral("Method"), QString::number(method));
        // Comes last, because the first write may be what creates the file.
        Files::SetAttr(ini, Files::vbHidden);
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(e.number()) + QStringLiteral(" в пп Write_desktop_ini ") +
                      QStringLiteral("\r\n") + e.description());
    }
}

// Compares height to width ratios to find the side that limits the picture. With sizing 2, a 400 x
// 300 picture in a 200 x 200 box has 0.75 against 1 and is painted 200 x 150; a 300 x 600 one in a
// 200 x 100 box has 2 against 0.5 and is painted 50 x 100.
QSizeF paintedSize(const QSizeF &picture, const QSizeF &box, int sizing)
{
    // Widths are divisors below, so an empty picture or box returns here.
    if (sizing != 2 || picture.width() <= 0 || box.width() <= 0)
        return box;
    const double rp = picture.height() / picture.width();
    const double rb = box.height() / box.width();
    if (rp > rb)
        return {box.width() * rb / rp, box.height()};
    if (rp < rb)
        return {box.width(), box.height() * rp / rb};
    return box;
}

} // namespace DesktopIni
