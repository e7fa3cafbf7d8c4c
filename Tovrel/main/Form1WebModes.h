#pragma once
// What the view window shows, chosen from the menu "Окно Просмотра" and the main toolbar: the
// current composite project ("HTML_PRJ") or its folder list ("Path1Visible").

class Form1;

namespace Form1WebModes {

// "Показать текущий составной проект" (Ctrl+F1): back to the current project's folder (or the
// folder the view window left it from), work, template and filter reset.
void ShowCurrentProject(Form1 &form);
// "Показать текущую папку" (Ctrl+F2): the view window's list up front; nothing listed again.
void ShowCurrentFolder(Form1 &form);

} // namespace Form1WebModes
