/*
 * Sets up the application-wide font, Qt's Russian texts and the default locale.
 * installLookAndLanguage() runs the steps in turn and needs the application object, to which the
 * font and the translator are attached. A step that fails costs a warning and does not hold up the
 * others.
 */
#include "Platform/Dialogs/Look.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

namespace Look {

namespace {

constexpr auto kFace = "Tahoma";
constexpr double kPointSize = 8;

void warn(const QString &text)
{
    QTextStream(stderr) << QCoreApplication::applicationName() << ": " << text << '\n';
}

} // namespace

QString fontFolder()
{
    const QString dir = qEnvironmentVariable("TOVREL_FONT_DIR");
    return dir.isEmpty() ? QStringLiteral("/usr/share/wine/fonts") : dir;
}

bool loadFonts()
{
    // Set only on success, so a call that failed can be repeated once the fonts are there.
    static bool loaded = false;
    if (loaded)
        return true;
    const QDir dir(fontFolder());
    bool face = false;
    // Not the package's bold face: drawn, it is no heavier than the regular one, so a bold caption
    // would look plain. Without it the bold is drawn from the regular face.
    for (const char *file : {"tahoma.ttf", "small_fonts.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(QString::fromLatin1(file)));
        // Loading a file is not enough: the id is -1 on failure, and a file that holds some other
        // face does not count.
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(kFace)))
            face = true;
    }
    // A Tahoma already installed on the system will do, even if the folder has no such file.
    face = face || QFontDatabase::hasFamily(QLatin1String(kFace));
    if (!face)
        return false;
    // The names under which Windows gives its dialog face.
    for (const char *name : {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2"})
        QFont::insertSubstitution(QString::fromLatin1(name), QLatin1String(kFace));
    loaded = true;
    return true;
}

QFont windowFont()
{
    QFont f{QLatin1String(kFace)};
    f.setPointSizeF(kPointSize);
    return f;
}

bool loadTranslations()
{
    static QTranslator *installed = nullptr;
    if (installed)
        return true;
    // The application object owns the translator, which must live as long as Qt uses it, since
    // installing it does not transfer ownership.
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Without this each failed call would leave another unused translator attached to the
        // application.
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

void useRussianFormats()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void installLookAndLanguage()
{
    useRussianFormats();
    if (loadFonts())
        QApplication::setFont(windowFont());
    else
        warn(QStringLiteral("the face Tahoma is missing from %1 (package fonts-wine)").arg(fontFolder()));
    if (!loadTranslations())
        warn(QStringLiteral("the Russian texts of Qt's dialogs are missing (package qt6-translations-l10n)"));
}

} // namespace Look
