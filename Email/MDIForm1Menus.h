#pragma once
// The main toolbar's pack and address book commands: a new pack, the properties of the
// selected pack, the pack chooser, the letter manager, the letters of the selected pack, the
// address book and the sorting rules.

namespace Email {

class MDIForm1;

namespace ToolbarMenus {

// "NewPack": a pack, prefilled from the selected inbox letter, then the list refilled.
void newPack(MDIForm1 &main);
// "PackProp" (also the letter list's "Свойства пачки"): only in the packs folder.
void packProperties(MDIForm1 &main);
void packList(MDIForm1 &main);
void letterManager(MDIForm1 &main);
void packLetters(MDIForm1 &main);
void addressBook(MDIForm1 &main);
void allRules(MDIForm1 &main);
// The named dialog "frmRuleProp" with every rule, over this main window.
void registerRuleList(MDIForm1 &main);

} // namespace ToolbarMenus
} // namespace Email
