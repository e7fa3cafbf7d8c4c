#pragma once
// The icons of a cache folder's files: each file row gets the picture of its cached copy's
// extension, as the file panels give their files (one image per extension, shared with them
// through the extension cache; an icon, a program or a file without extension its own).

class PanelCommandHost;

namespace WebCache {

class CacheLists;

// For every row of the panel but "Root", "DirUp" and folders: the icon of the local file of the
// entry whose number is the row's tag, in the image list the panel's view draws from. A row
// whose file gives no icon keeps its own. The list is redrawn at the end.
void AssignExtensionIcons(PanelCommandHost &panels, int panel, const CacheLists &lists);

} // namespace WebCache
