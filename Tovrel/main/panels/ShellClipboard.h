#pragma once
// The clipboard of the panels: Ctrl+C puts the selection of the active panel on the clipboard
// (its files as a file list, the shell's own objects beside it), Ctrl+V pastes what is there into
// the active panel's place: files copied through the panels' file operation with their display
// names, works, plans, packages, address-book and mail objects where the view window shows its
// project. What was copied is held by the clipboard itself (PanelClipboard::copied() and the
// system clipboard), so another run of the shell pastes it too.

#include <QString>

class ShellPanels;

class ShellClipboard {
public:
    explicit ShellClipboard(ShellPanels &panels);

    // Ctrl+C and "Копировать": the selected rows of the active panel.
    void mnuPopCopy_click();
    // Ctrl+V and "Вставить": into the active panel's folder.
    void mnuPopPaste();

private:
    // The paste's step for the clipboard's file list into panel n's folder target (copied, also
    // a list another program cut); false when the paste ends with a refusal.
    bool PasteClipboardFiles(int n, const QString &target);

    ShellPanels &m_panels;
};
