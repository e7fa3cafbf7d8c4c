// The composer's tabs "Проекты" and "Пачки": the lists change in the window only and are
// written with the letter whenever it is stored.

#include "Perivo/windows/LetterProjects.h"
#include "Perivo/windows/frmLetter.h"

#include "Platform/Forms/SSTab.h"

namespace PerivoWindows {

void frmLetter::buildProjectTabs()
{
    Projects = new LetterProjects(m_perivo, SSTab1->page(2), SSTab1->page(3), this, LetterProjects::InWindow);
    LvwPrj = Projects->LvwPrj;
    LvwPacks = Projects->LvwPacks;
    tbPrj = Projects->tbPrj;
    tbPacks = Projects->tbPacks;
    connect(Projects, &LetterProjects::listsChanged, this, [this] { m_changed = true; });
}

void frmLetter::placeProjectToolbar(int)
{
    Projects->placeBeside(*SSTab1);
}

} // namespace PerivoWindows
