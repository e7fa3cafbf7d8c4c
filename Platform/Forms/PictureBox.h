#pragma once
// PictureBox: a box that shows a Picture and keeps what is drawn on it (AutoRedraw), with Cls,
// PaintPicture and AutoSize; Image: a picture, stretched or not. Both fire Click.

#include "Platform/Forms/Control.h"
#include "Platform/Forms/Picture.h"

#include <QPixmap>
#include <QWidget>

namespace Forms {

class PictureBox : public QWidget, public Control {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    const Forms::Picture &Picture() const { return m_picture; }
    void setPicture(const Forms::Picture &picture);
    // What the box shows: the picture with what was drawn over it.
    Forms::Picture Image() const;
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }
    qint64 BackColor() const { return m_backColor; }
    void setBackColor(qint64 color);
    int BorderStyle() const { return m_border; }
    void setBorderStyle(int style) { m_border = style; update(); }
    // Clears the drawing (the picture stays).
    void Cls();
    // PaintPicture picture, x, y[, width, height] in twips of the box.
    void PaintPicture(const Forms::Picture &picture, double x, double y, double width = -1, double height = -1);
    double ScaleWidth() const;
    double ScaleHeight() const;

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, double x, double y);
    void MouseUp(int Button, int Shift, double x, double y);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void ensureCanvas();
    Forms::Picture m_picture;
    QPixmap m_canvas;
    qint64 m_backColor = 0x8000000F;
    int m_border = 1;
    bool m_autoSize = false;
    bool m_autoRedraw = false;
};

class Image : public QWidget, public Control {
    Q_OBJECT
public:
    explicit Image(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    const Forms::Picture &Picture() const { return m_picture; }
    void setPicture(const Forms::Picture &picture);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; update(); }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    Forms::Picture m_picture;
    bool m_stretch = false;
};

} // namespace Forms
