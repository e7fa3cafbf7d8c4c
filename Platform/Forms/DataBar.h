#pragma once
// DataBar: the window of a data control, its record navigator. Four arrow buttons, 19 pixels
// wide (first, previous at the left; next, last at the right), around a caption box, over a
// Dao::DataControl: a click on an arrow moves its recordset (previous on the first record and
// next on the last stay where they are). Appearance 0 is flat, 1 three-dimensional (a one-pixel
// frame round the parts). The caption stands at the left of its box unless it is centred. The
// themed look comes from the drawing library, which paints over the bar's own drawing.

#include "Platform/Forms/Control.h"
#include "Platform/Jet/DataControl.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace Forms {

class DataBar : public QWidget, public Control {
    Q_OBJECT
public:
    enum Part : int { None = 0, First = 1, Previous = 2, Next = 3, Last = 4 };
    static constexpr int ButtonWidth = 19;

    explicit DataBar(QWidget *parent = nullptr, const QString &name = {}, int index = -1);

    Dao::DataControl *dataControl() const { return m_data; }
    void setDataControl(Dao::DataControl *data);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Qt::AlignLeft (3 pixels in from the box's edge) or Qt::AlignHCenter.
    Qt::Alignment CaptionAlignment() const { return m_captionAlignment; }
    void setCaptionAlignment(Qt::Alignment alignment);
    // Where the caption is drawn: its box, indented when it stands at the left.
    static QRect captionTextRect(const QRect &R, Qt::Alignment alignment);
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance);
    // OLE colour of the caption box's ground.
    qint64 BackColor() const { return m_backColor; }
    void setBackColor(qint64 color);

    // R: the rectangle the parts share (the whole bar when flat, inside its frame otherwise).
    QRect partsRect() const;
    // A button's rectangle within R (1..4), and the caption box between buttons 2 and 3.
    static QRect buttonRect(const QRect &R, int button);
    static QRect captionRect(const QRect &R);
    // The button strictly over x (its edges count to none), 0 over the caption box or outside.
    int buttonAt(int x) const;
    // The arrow of a button, 16 by 16, black on a transparent ground.
    static QImage arrowImage(int button);

    // What a click on a button does: moves the recordset; nothing without an open one.
    void press(int button);

signals:
    // Before an arrow moves the recordset, still on the record it leaves; Click after the move.
    void Validate(int button);
    void Click(int button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<Dao::DataControl> m_data;
    QString m_caption;
    Qt::Alignment m_captionAlignment = Qt::AlignLeft;
    int m_appearance = 1;
    qint64 m_backColor = 0x80000005;  // window background
    int m_down = 0;
};

} // namespace Forms
