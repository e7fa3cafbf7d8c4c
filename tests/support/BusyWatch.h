#pragma once
// Whether a window shows the hourglass at the moments a test cares about: when a box or a named
// dialog is asked for (the request then goes on to the box layer installed before), and when a
// window of the program comes up. The hourglass counts when the window's own pointer is the wait
// pointer or the program's pointer over every window is.

#include "Platform/Core/Boxes.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class BusyWatch : public QObject {
public:
    // Watches window (the main window); shown windows are recorded by their object names.
    explicit BusyWatch(QWidget *window) : m_window(window)
    {
        auto provider = std::make_unique<Provider>(*this);
        m_provider = provider.get();
        m_provider->next = Boxes::setProvider(std::move(provider));
        qApp->installEventFilter(this);
    }
    ~BusyWatch() override
    {
        qApp->removeEventFilter(this);
        Boxes::setProvider(std::move(m_provider->next));
    }
    BusyWatch(const BusyWatch &) = delete;
    BusyWatch &operator=(const BusyWatch &) = delete;

    // "name:1" (busy) or "name:0" for each box prompt, dialog name or shown window, in order.
    QStringList seen;
    // Whether the watched window shows the hourglass now.
    bool busy() const
    {
        const QCursor *all = QApplication::overrideCursor();
        if (all && all->shape() == Qt::WaitCursor)
            return true;
        return m_window && m_window->testAttribute(Qt::WA_SetCursor) && m_window->cursor().shape() == Qt::WaitCursor;
    }
    // Whether name was seen at least once, and each time with the hourglass.
    bool busyAt(const QString &name) const
    {
        bool any = false;
        for (const QString &s : seen) {
            if (s.section(u':', 0, -2) != name)
                continue;
            any = true;
            if (!s.endsWith(QLatin1String(":1")))
                return false;
        }
        return any;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow() &&
            !o->objectName().isEmpty())
            note(o->objectName());
        return false;
    }

private:
    struct Provider : Boxes::BoxProvider {
        explicit Provider(BusyWatch &w) : watch(w) {}
        int msgBox(const QString &prompt, int style, const QString &title) override
        {
            watch.note(prompt);
            return next->msgBox(prompt, style, title);
        }
        QString inputBox(const QString &prompt, const QString &title, const QString &text) override
        {
            watch.note(prompt);
            return next->inputBox(prompt, title, text);
        }
        QString inputBoxAt(const QString &prompt, const QString &title, const QString &text, QPoint at) override
        {
            watch.note(prompt);
            return next->inputBoxAt(prompt, title, text, at);
        }
        Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &r) override
        {
            watch.note(r.title);
            return next->fileDialog(r);
        }
        QVariantMap dialog(const QString &name, const QVariantMap &a) override
        {
            watch.note(name);
            return next->dialog(name, a);
        }
        BusyWatch &watch;
        std::unique_ptr<Boxes::BoxProvider> next;
    };
    void note(const QString &name) { seen << name + (busy() ? QStringLiteral(":1") : QStringLiteral(":0")); }

    QPointer<QWidget> m_window;
    Provider *m_provider = nullptr;
};
