#pragma once
// The HTML view control: a read-only view of a letter or report in the shape of the DHTML
// editing control the mail windows use (DocumentHTML, Busy, the document's title, loading from a
// file, the events below). The engine (Qt WebEngine) is a module of its own, loaded when the first
// view is made (HtmlEngine.h); without it the view says so in its place and shows nothing.
//
// Safety: scripts and plugins are off; every request is refused except the document itself,
// the letter's own parts ("cid:" URLs served from the part folder, see setPartFolder) and
// "data:" images; remote images load only after allowRemoteImages(true), for the document on
// view. Links never navigate the view: a click on one is reported by onclick and the window
// decides what opens it. No new windows, no error pages, no storage, no cache on disk.
//
// Reads are synchronous: DocumentHTML answers with the page text the view was last given (set
// or loaded), not from the rendered page; what needs the rendered page (renderedText, print)
// waits for the engine with a bounded wait.
//
// Use (a window holding one view):
//     auto *view = new Html::HtmlView(page);             // a QWidget; place and size it
//     view->setPartFolder(scratchFolderNative);           // parts the letter refers to
//     view->setDocumentHTML(html);                        // Busy() until documentComplete
//     connect(view, &Html::HtmlView::onclick, ...);       // a link clicked: Html::ViewEvent
//     connect(view, &Html::HtmlView::mouseMove, ...);     // statusText(): the link under the mouse
//     connect(view, &Html::HtmlView::keyDown, ...);       // set the key code to 0 to cancel the key
//     view->print(printer);                               // onto a printer of Platform/Dialogs
// The engine needs Qt's global share context: a program either sets Qt::AA_ShareOpenGLContexts
// before its QApplication is made or leaves it to the first view (which makes the context then).

#include "Platform/Html/HtmlEngine.h"
#include "Platform/Html/HtmlLinks.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

class QPrinter;

namespace Html {

class HtmlView : public QWidget, private EngineHost {
    Q_OBJECT
public:
    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    // The shown document as HTML text; writing it replaces the document (and withdraws the
    // permission for remote images).
    QString DocumentHTML() const { return m_html; }
    void setDocumentHTML(const QString &html);
    // Shows an HTML file (native path), decoded by its byte-order mark or meta charset, else
    // as UTF-8 when valid, else Windows-1251. False when it cannot be read.
    bool LoadFile(const QString &nativePath);
    // True while the engine loads or lays out the last document given.
    bool Busy() const { return m_busy; }
    // Waits, yielding to the event loop, until the view is idle; false when timeoutMs passed.
    bool waitIdle(int timeoutMs = 10000);
    // The shown document's title ("" when it has none or while busy).
    QString title() const;

    // Folder (native) whose files "cid:<name>" serves, and Content-IDs (without angle brackets)
    // standing for file names in it; compared in any letter case. References to files of this
    // folder by "file://" URLs in the document are served the same way. With fileNames only those
    // files of the folder are served (the parts of the letter on view: the folder is shared by
    // every letter shown); without, every file directly in it (a report over many letters).
    void setPartFolder(const QString &nativeFolder);
    void setPartFolder(const QString &nativeFolder, const QStringList &fileNames);
    QString partFolder() const { return m_partFolder; }
    void setContentIds(const QHash<QString, QString> &contentIdToFileName);
    // Whether a "cid:" name (a Content-ID or a file name) reaches a part this view serves.
    bool servesPart(const QString &name) const { return !partFile(name).isEmpty(); }
    // Lets the current document load its remote (http, https) images, reloading it.
    void allowRemoteImages(bool allow);
    bool remoteImagesAllowed() const override { return m_remoteAllowed; }
    // True when the current document asked for something remote that was refused.
    bool remoteRefused() const { return m_remoteRefused; }

    // The link under the mouse ("" for none); links to parts name their files ("file://").
    QString statusText() const { return linkOf(m_hovered); }
    // The last mouse event over the view (button, point, link under it).
    ViewEvent lastEvent() const { return m_last; }

    // The rendered page's text (waits up to timeoutMs for the engine; "" when it does not answer).
    QString renderedText(int timeoutMs = 10000);
    // Prints the shown document onto printer; false when printing failed or timed out.
    bool print(QPrinter &printer, int timeoutMs = 60000);

    // Runs a query apart from the page (whose scripts stay off) and answers its result; an
    // invalid value when the engine does not answer within timeoutMs.
    QVariant query(const QString &script, int timeoutMs = 10000);
    // The widget showing the page (for focus); nullptr when the engine could not be loaded.
    QWidget *pageWidget() const;
    // Why the engine could not be loaded ("" when it runs).
    static QString engineError();
    // For another module of the program that starts the engine before any view: the engine's
    // start-up (the letters' scheme, the sandbox switch where the sandbox cannot run). True when
    // the sandbox switch was set and is to be taken back once the first profile is made;
    // available says whether the engine module was there to do it.
    static bool prepareEngine(bool *available = nullptr);

signals:
    void documentComplete();
    // Right button or menu key over the view; point in pixels of this widget.
    void contextMenuRequested(const QPoint &pos);
    void mouseMove(const Html::ViewEvent &event);
    // The left button was released over the view: the link under the point (parent's href,
    // else the element's, else the grandparent's) and the element's text. The view itself never
    // follows a link.
    void onclick(const Html::ViewEvent &event);
    // Key events with VB key codes and shift states; a handler that sets keyCode to 0 cancels
    // the key.
    void keyDown(int &keyCode, int shift);
    void keyUp(int &keyCode, int shift);
    // The document asked for a remote resource that was refused (once per document).
    void remoteContentRefused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // EngineHost
    bool isDocument(const QString &path) const override;
    QByteArray documentBytes() const override;
    QString partFile(const QString &path) const override;
    void refuseRemote() override;
    void linkHovered(const QString &url) override;
    void loadStarted() override { m_busy = true; }
    void loadFinished() override;

    void render();
    void clicked(ViewEvent e);
    QString linkOf(const QString &href) const;
    void watchChildren(QObject *o);
    QString documentPath() const;
    QString servedHtml() const;

    std::unique_ptr<Engine> m_engine;
    QString m_html;
    QString m_partFolder;
    bool m_partsListed = false;
    QStringList m_partFiles;               // the files served when m_partsListed
    QHash<QString, QString> m_contentIds;  // lower-case id -> file name
    QString m_hovered;
    ViewEvent m_last;
    bool m_busy = false;
    bool m_remoteAllowed = false;
    bool m_remoteRefused = false;
    quint64 m_generation = 0;
};

// An engine module of the program, lib<name>.so beside the program or in the installation's
// modules' folder (InstallLayout), that loads and has symbol: its path, the library left loaded;
// "" when none does, with the reasons in *error. Qt's global GL share context is made first
// when the program has none.
QString findEngineModule(const QString &name, const char *symbol, QString *error);

} // namespace Html
