#pragma once
// The main window's web commands: the web window by the browser setting (the shell's own browser,
// the desktop's browser, another program), an HTML file in the shell's browser, an address
// handed to the shell, and the switch between offline and online work.

#include "Tovrel/websave/PageSaver.h"

#include <QString>

namespace Web {
class frmWebBrowser;
}

namespace WebCommands {

// "Показать Окно Web": setting 0 brings up the first open browser window or opens the default
// one; 1 the desktop's browser; 2 the other program of the settings (its path as one word).
void ShowWebWindow(int webViewFlag, const QString &otherBrowser);
// The shell's one default browser window, brought up and sent to the address, whatever the
// browser setting.
void ShowInDefaultWindow(const QString &address);
// An address in a new window of the shell's own browser, which takes the question and pop-up
// switches (NoQ, cPopW) of a window already open.
void OpenInNewWindow(const QString &address);
// An address in the browser of the setting: the shell's own main window (0) or the desktop's browser
// (1, the address through the navigation filter first, handed to xdg-open as one argument) or the
// other program (2). False when nothing was opened.
bool OpenAddress(int webViewFlag, const QString &otherBrowser, const QString &address);
// A "webNavigate" request of another program: only http, https and ftp addresses, each in a new
// window of the shell's own browser. False when refused.
bool ServiceNavigate(const QString &address);
// "Открыть файл": an HTML page chosen in the open dialog, in the default browser window.
void OpenHtmlFile();
// "Автономный/Подключённый режим": switches; the new state (offline) and the "Size" panel's text.
bool ToggleOffline(QString *sizeText);

// Saves the page a browser window shows, with its files, below folder (a Windows path) through
// the page saver, reporting in the progress window inside the browser window.
WebSave::SaveOutcome SavePage(Web::frmWebBrowser &window, const QString &folder);

} // namespace WebCommands
