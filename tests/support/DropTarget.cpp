// Another program on the display for the program tests of drags: a window titled by its first
// argument at the place given by the next two (x y) that takes a drop of files and writes what
// came to the file named by the fourth, one line per format then one per local path, once
// dropped. Prints "READY" once the window is shown.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class Target : public QWidget {
public:
    explicit Target(const QString &out) : m_out(out) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        if (e->mimeData()->hasUrls())
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent *e) override
    {
        QStringList lines;
        for (const QString &f : e->mimeData()->formats())
            lines << QStringLiteral("format ") + f;
        for (const QUrl &u : e->mimeData()->urls())
            lines << QStringLiteral("path ") + u.toLocalFile();
        e->acceptProposedAction();
        QFile f(m_out + QStringLiteral(".part"));
        if (f.open(QIODevice::WriteOnly) && f.write((lines.join(u'\n') + u'\n').toUtf8()) > 0) {
            f.close();
            f.rename(m_out);
        }
    }

private:
    QString m_out;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 5)
        return 2;
    Target w(QString::fromLocal8Bit(argv[4]));
    w.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    w.setGeometry(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt(), 240, 200);
    w.show();
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (w.windowHandle() && w.windowHandle()->isExposed()) {
            ready.stop();
            std::puts("READY");
            std::fflush(stdout);
        }
    });
    ready.start(50);
    return app.exec();
}
