#pragma once
// MakeGlimra: the themed-drawing entry points with which windows hand over their controls.
// It keeps the controls handed to it (each one once, forgotten when the control is destroyed)
// and draws nothing yet: the desktop's own style already draws them.

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

class MakeGlimra {
public:
    // Image and text alignment of MakeXPButtonEx (vAlignmet).
    enum vAlignmet : int { TopLeft = 1, TopCenter = 2, TopRight = 4, MiddleLeft = 16, MiddleCenter = 32,
                           MiddleRight = 64, BottomLeft = 256, BottomCenter = 512, BottomRight = 1024 };

    // The one object of the process, made on first use.
    static MakeGlimra &instance();

    void MakeXPStatusBar(QWidget *statusBar);
    void MakeXPProgressbar(QWidget *progressBar);
    void MakeXPListview(QWidget *listView);
    void MakeXPToolbar(QWidget *toolbar);
    void MakeXPButton(QWidget *button);
    void MakeXPButtonEx(QWidget *button, int imageAlignment, int textAlignment, QWidget *pictureBox);
    void MakeXPSStab(QWidget *tabs);
    void MakeXPFrame(QWidget *frame);
    // Draws a picture box's picture over its container's background; a no-op here, where
    // the box paints its picture with its own transparency.
    void MakeTransparentPicture(QWidget *pictureBox);

    // Whether a control was handed over and still exists; how it was handed ("Listview"...).
    bool isRegistered(const QWidget *control) const;
    QString kindOf(const QWidget *control) const;
    int registeredCount() const;

private:
    void remember(QWidget *control, const char *kind);
    struct Entry {
        QPointer<QWidget> control;
        QString kind;
    };
    QList<Entry> m_entries;
};
