#include "fuzz/FuzzSupport.h"

#include "Platform/Core/Boxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

class QuietBoxes : public Boxes::BoxProvider {
public:
    int msgBox(const QString &, int style, const QString &) override
    {
        // The first button of the style: OK, Yes, Abort or Retry.
        switch (style & 7) {
        case Boxes::vbAbortRetryIgnore: return Boxes::vbAbort;
        case Boxes::vbYesNoCancel:
        case Boxes::vbYesNo: return Boxes::vbYes;
        case Boxes::vbRetryCancel: return Boxes::vbRetry;
        default: return Boxes::vbOK;
        }
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &) override { return {}; }
    QVariantMap dialog(const QString &, const QVariantMap &) override { return {}; }
};

QTemporaryDir *g_scratch = nullptr;

} // namespace

namespace FuzzSupport {

void init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The home and the scratch folder in memory where the system has a memory file system: the
    // files a run writes (settings, databases) are synced on every save, which on a disk costs
    // more than the parsing under test.
    static QTemporaryDir home(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                  ? QStringLiteral("/dev/shm/tovrel-fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/tovrel-fuzz-XXXXXX"));
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(home.path() + "/.config");
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    Boxes::setProvider(std::make_unique<QuietBoxes>());
    g_scratch = new QTemporaryDir(home.path() + "/scratch-XXXXXX");
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString scratchFolder()
{
    init();
    // What is in it goes; the folder itself stays (made again when a parser took it away).
    QDir dir(g_scratch->path());
    if (!dir.exists())
        QDir().mkpath(g_scratch->path());
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    return g_scratch->path();
}

QString writeScratch(const QString &name, const QByteArray &bytes)
{
    const QString path = scratchFolder() + u'/' + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

} // namespace FuzzSupport
