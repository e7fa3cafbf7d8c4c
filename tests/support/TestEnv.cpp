/*
 * Keeps one process-wide record of the running test's home folder and box layer, which a gtest
 * listener fills before each test and clears after it. The path and file helpers build on that
 * folder, and the box helpers read that layer, so they work only between those two events.
 * RealWindow puts a provider of its own in front of the scripted layer, runs the registered dialog
 * for one name and passes everything else on. It puts the earlier provider back when it ends.
 */
#include "tests/support/TestEnv.h"

#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/Printing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace TestEnv {

namespace {

struct Current {
    std::unique_ptr<QTemporaryDir> dir;
    // Not owned: the box layer holds the object, and this is null between tests.
    Boxes::ScriptedBoxes *boxes = nullptr;
};

Current &current()
{
    static Current c;
    return c;
}

// Gives every test its own home and box script, and fails a test that met an unexpected box.
class Listener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override
    {
        Current &c = current();
        c.dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tovrel-test-XXXXXX"));
        const QString h = c.dir->path();
        qputenv("HOME", h.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (h + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (h + QStringLiteral("/.local/share")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (h + QStringLiteral("/.cache")).toLocal8Bit());
        QDir().mkpath(h + QStringLiteral("/.config"));
        QDir().mkpath(h + QStringLiteral("/.local/share"));
        // A runtime folder of the test's own, private as the session's is (the single-copy
        // lock and the local sockets live there; a shared or open one is refused).
        const QString run = h + QStringLiteral("/.run");
        QDir().mkpath(run);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
        WinPath::reset();
        auto b = std::make_unique<Boxes::ScriptedBoxes>();
        c.boxes = b.get();
        Boxes::setProvider(std::move(b));
    }

    void OnTestEnd(const testing::TestInfo &) override
    {
        Current &c = current();
        // Read before the provider is replaced, since dropping the replaced one destroys the
        // scripted boxes. gtest calls OnTestEnd in reverse order of the listeners, so a failure
        // added here still counts in the result its printer reports.
        if (c.boxes) {
            for (const QString &p : c.boxes->unexpected())
                ADD_FAILURE() << "unexpected box: " << p.toStdString();
        }
        Boxes::setProvider(nullptr);
        c.boxes = nullptr;
        ProgramEnd::reset();
        WinPath::reset();
        // The variables set at the start go on naming the removed folder until the next test sets
        // them again.
        c.dir.reset();
    }
};

} // namespace

void install()
{
    // gtest takes ownership of the listener. It must be appended before the tests run.
    testing::UnitTest::GetInstance()->listeners().Append(new Listener);
}

Boxes::ScriptedBoxes &boxes()
{
    return *current().boxes;
}

QString home()
{
    return current().dir->path();
}

QString makeDir(const QString &relative)
{
    const QString p = home() + u'/' + relative;
    // mkpath also succeeds on an existing folder, so a second call with the same name returns the
    // same folder with its contents.
    QDir().mkpath(p);
    return p;
}

QString writeFile(const QString &relative, const QByteArray &bytes)
{
    // An absolute path is used as it stands; "a/b.txt" becomes b.txt in the folder a of the test's
    // home.
    const QString p = relative.startsWith(u'/') ? relative : home() + u'/' + relative;
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write " << p.toStdString();
    f.write(bytes);
    return p;
}

QByteArray readFile(const QString &nativePath)
{
    QFile f(nativePath);
    // A file that cannot be opened reads like an empty one, which lets callers poll for a file
    // that is not there yet.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QVariantMap shownDialog(const QString &name)
{
    // Searched from the newest back. A dialog that RealWindow shows for real is not passed to
    // boxes(), so look for its arguments elsewhere.
    const auto &shown = boxes().shown();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (it->kind == Boxes::ScriptedBoxes::Kind::Dialog && it->prompt == name)
            return it->arguments;
    return {};
}

Boxes::FileDialogAnswer printToPdf(const QString &pdfFile, int copies)
{
    Boxes::FileDialogAnswer a;
    a.cancelled = false;
    a.extra.insert(QLatin1String(Printing::kOutputFileName), pdfFile);
    a.extra.insert(QLatin1String(Printing::kCopies), copies);
    return a;
}

QString sourcePath(const QString &relative)
{
    return QStringLiteral(TOVREL_SOURCE_DIR "/") + relative;
}

class RealWindow::Provider : public Boxes::BoxProvider {
public:
    Provider(QString name, std::function<void(QWidget &)> drive, QString windowName)
        : m_name(std::move(name)), m_window(windowName.isEmpty() ? m_name : std::move(windowName)), m_drive(std::move(drive))
    {
    }
    int msgBox(const QString &prompt, int style, const QString &title) override { return boxes().msgBox(prompt, style, title); }
    QString inputBox(const QString &prompt, const QString &title, const QString &text) override
    {
        return boxes().inputBox(prompt, title, text);
    }
    QString inputBoxAt(const QString &prompt, const QString &title, const QString &text, QPoint at) override
    {
        return boxes().inputBoxAt(prompt, title, text, at);
    }
    Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &request) override { return boxes().fileDialog(request); }
    QVariantMap dialog(const QString &name, const QVariantMap &arguments) override
    {
        // Empty for another name and also for a name with no registered dialog. Another name goes
        // to the outer real window if there is one, which decides in the same way; the rest ends
        // at boxes().
        const Boxes::DialogFactory real = name == m_name ? Boxes::registeredDialog(name) : Boxes::DialogFactory();
        if (!real)
            return m_outer && name != m_name ? m_outer->dialog(name, arguments) : boxes().dialog(name, arguments);
        ++shown;
        // Driven once it shows and is active, as a user first meets it: windows that fill
        // themselves on activation are ready then. One that stays inactive is driven after a
        // second. (The window runs its own loop until it closes.)
        auto *timer = new QTimer;
        // Shared because the lambda's own copies are const, while the count must last from tick to
        // tick.
        auto inactiveTicks = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [this, timer, inactiveTicks] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->objectName() == m_window) {
                    // Ticks 1 to 99 with the window visible but inactive return here; the 100th,
                    // at 10 ms each about a second, drives it anyway.
                    if (!top->isActiveWindow() && ++*inactiveTicks < 100)
                        return;
                    // Stopped before the drive, which may open a further box with its own event
                    // loop; a running timer would then drive the window again from inside.
                    timer->stop();
                    timer->deleteLater();
                    m_drive(*top);
                    return;
                }
        });
        // Started before the factory call, which blocks until the window closes; the ticks arrive
        // in that window's loop.
        timer->start(10);
        // Turns null if the timer was already deleted in the window's loop; still set when the
        // window closed without being driven.
        const QPointer<QTimer> guard(timer);
        const QVariantMap answer = real(arguments);
        // Stopped at once: the provider may be gone before the deferred delete runs.
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
        return answer;
    }
    int shown = 0;
    // The real window made before this one, which still shows its own window.
    Provider *m_outer = nullptr;

private:
    // Must stay declared before m_window, whose initializer reads it.
    QString m_name;
    QString m_window;
    std::function<void(QWidget &)> m_drive;
};

RealWindow::RealWindow(const QString &name, std::function<void(QWidget &)> drive, const QString &windowName)
{
    auto provider = std::make_unique<Provider>(name, std::move(drive), windowName);
    m_provider = provider.get();
    m_previous = Boxes::setProvider(std::move(provider));
    // Null when the earlier provider is not a real window's. The pointer stays valid because
    // m_previous owns that provider for as long as this object lives.
    m_provider->m_outer = dynamic_cast<Provider *>(m_previous.get());
}

RealWindow::~RealWindow()
{
    // Destroys this object's provider, so nested real windows must end in reverse order of their
    // making.
    Boxes::setProvider(std::move(m_previous));
}

int RealWindow::shown() const
{
    return m_provider->shown;
}

} // namespace TestEnv
