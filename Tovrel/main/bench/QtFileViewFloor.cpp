// A bare window of the toolkit's own file view (QFileSystemModel in a QTreeView with its size,
// type and date columns) on a folder, for the list bench's memory floor: it ends once the view
// holds every entry of the folder and has painted them.
// Usage: QtFileViewFloor <folder> <entries>

#include <QApplication>
#include <QFileSystemModel>
#include <QMainWindow>
#include <QTreeView>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int entries = std::atoi(argv[2]);
    QMainWindow window;
    auto *view = new QTreeView;
    auto *model = new QFileSystemModel(view);
    model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setSortingEnabled(true);
    window.setCentralWidget(view);
    window.resize(800, 600);
    window.show();
    const QModelIndex root = model->setRootPath(folder);
    view->setRootIndex(root);
    // Ends at the first paint of the view after the last entry arrived.
    struct Ender : QObject {
        QFileSystemModel *model;
        QModelIndex root;
        int entries;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && model->rowCount(root) >= entries)
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            return false;
        }
    } ender;
    ender.model = model;
    ender.root = root;
    ender.entries = entries;
    view->viewport()->installEventFilter(&ender);
    QObject::connect(model, &QFileSystemModel::rowsInserted, view->viewport(), qOverload<>(&QWidget::update));
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view->viewport(), qOverload<>(&QWidget::update));
    return app.exec();
}
