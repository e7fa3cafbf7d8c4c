#pragma once
// MakeGlimra: the themed-drawing entry points with which windows hand over their controls, one
// call per control while the window loads. When the visual style is active a registered control
// is painted by the library (an event filter on its widget replaces its own painting and leaves
// clicks, keys and values to it); when it is not, every member but MakeTransparentPicture does
// nothing and the control keeps its own look.
//
// Visual style: active unless the environment variable TOVREL_VISUAL_STYLE is "0", "off" or
// "classic", or the application runs the classic Qt style "Windows". The question is asked on
// every registration and again on every paint of status bars, progress bars, tabbed dialogs and
// buttons, so switching the style off while a window is open gives them back their own look.
//
// What the library knows of a control lives in dynamic properties of its widget ("Glimra" holds
// the kind; "ImageAlign", "TextAlign", "Hot" ... as the painters need); there is no list of
// controls, and a registration ends with the widget.

#include <QPixmap>
#include <QRect>
#include <QString>

class QObject;
class QTabWidget;
class QWidget;

class MakeGlimra {
public:
    // Placement of a button's picture and caption (MakeXPButtonEx).
    enum vAlignmet : int { vbDefaultAlign = 0, TopLeft = 1, TopCenter = 2, TopRight = 4, MiddleLeft = 16,
                           MiddleCenter = 32, MiddleRight = 64, BottomLeft = 256, BottomCenter = 512,
                           BottomRight = 1024 };

    // The one object of the process, made on first use.
    static MakeGlimra &instance();
    // Whether a visual style is active now (see above).
    static bool themeActive();

    void MakeXPProgressbar(QWidget *progressBar);
    void MakeXPStatusBar(QWidget *statusBar);
    void MakeXPSStab(QWidget *tabs);
    // Command buttons, option buttons and check boxes; anything else is left alone.
    void MakeXPButton(QWidget *button);
    // As MakeXPButton, with picture and caption placement (vAlignmet). pictureBox, when given, is
    // the picture box that stands in for the button's picture without a visual style: its
    // picture becomes the button's and the box is hidden.
    void MakeXPButtonEx(QWidget *button, int imageAlignment = 0, int textAlignment = 0, QWidget *pictureBox = nullptr);
    // The picture a registered button draws from now on (its picture box changed).
    void SetButtonPicture(QWidget *button, const QPixmap &picture);
    void MakeXPUpDown(QWidget *upDown);
    // A list view's border and its column header.
    void MakeXPListview(QWidget *listView);
    void MakeXPToolbar(QWidget *toolbar);
    void MakeXPFrame(QWidget *frame);
    // A data control's navigator bar (Forms::DataBar) gets the themed look; a data control
    // without a bar has no window to draw and the call registers nothing.
    void MakeXPData(QObject *data, QWidget *container = nullptr);
    // Gives a picture box's picture a transparent ground: the pixels of the box's BackColor
    // become transparent in a new icon picture, and the box shows what its container shows
    // under it with the icon over it. Works with or without a visual style. Anything but a
    // picture box fails with Vb::VbError (91 for none, 438 for another control), passed to the
    // caller.
    void MakeTransparentPicture(QWidget *pictureBox);

    // Whether a control is registered now, and how ("Listview", "Button", ...; empty for none).
    bool isRegistered(const QWidget *control) const;
    QString kindOf(const QWidget *control) const;
    // Where a tab of a tabbed dialog is drawn, in the dialog's coordinates: in the themed strip
    // while the dialog is registered and a visual style is active, else on Qt's own tab bar.
    // Empty for a hidden tab of the themed strip.
    QRect drawnTabRect(const QTabWidget *tabs, int tab) const;

private:
    MakeGlimra() = default;
};
