#pragma once
// GlimraPainters: the event filter that paints registered controls in the themed look. Each
// widget it watches carries its kind in the dynamic property "Glimra"; the filter paints on the
// widget's paint events and passes every other event on to the widget.

#include <QObject>

class QWidget;

class GlimraPainters : public QObject {
public:
    static GlimraPainters &instance();
    // Watches w as a control of the given kind (once, however often it is called).
    void watch(QWidget *w, const char *kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
