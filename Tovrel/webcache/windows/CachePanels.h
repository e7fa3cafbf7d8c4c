#pragma once
// The browser cache as folders in the view window (panel 1) and the right panel (panel 4):
// showing it (Ctrl+E), walking its folders, leaving it, refreshing it, and its commands on the
// selected items: delete (after a question), save into the other panel's folder, make link
// projects there, and the item menu (properties, open, the text of the file).

#include "Tovrel/panels/PanelSource.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class PanelCommandHost;
namespace Forms {
class Form;
}

namespace WebCache {

class CachePanels : public PanelSource {
public:
    // host: the main window and its panels.
    explicit CachePanels(PanelCommandHost &host);

    // The view window's and the right panel's "Показать Кэш Internet Explorer".
    void show(int panel);
    void ShowIECacheFolder(int panel, int folder);
    void LeaveIECacheView(int panel);
    void DeleteIECacheItems(int panel);
    void SaveIECachePages(int panel);
    void CreateLinksFromIECache(int panel);
    // The folder number shown in a panel (0: the root).
    int shownFolder(int panel) const { return m_folder[size_t(panel)]; }
    // Opens a cached file's address (the browser of the shell; tests replace it).
    std::function<void(const QString &)> openAddress;

    void enter(int panel) override;
    bool keyDown(int panel, int &keyCode, int shift) override;
    // Both panels that show the cache are listed again from a new reading of it.
    void refresh(int panel) override;
    void leave(int panel) override;
    bool holds(int panel) const override;
    // The key of the cache folder shown, "" at the root.
    QString folder(int panel) const override;
    void viewChanged(int panel) override;
    void menuCommand(const QString &key) override;

private:
    void ClearIECacheMode(int panel);
    void load();
    void status(int panel, const QString &text);
    void selectFolderItem(int panel, int folder);
    void properties(int panel);
    void showText(int panel);

    PanelCommandHost &m_host;
    QPointer<Forms::Form> m_form;
    std::array<int, 5> m_folder{};
    struct Saved {
        QString text, toolTip;
    };
    std::array<Saved, 5> m_saved{};
};

// The properties window of a cached item (named dialog "frmCacheFileProp": URL, Local, Size,
// Folder); registered once.
void registerCacheWindows();

} // namespace WebCache
