#include "Lomdex/windows/AbLetter.h"

#ifdef LOMDEX_HAS_PERIVO
#include "Perivo/Perivo.h"
#else
#include "Platform/Core/Boxes.h"
#endif

namespace LomdexWindows {

void writeLetter(const QString &to, const QString &rProject, bool InsArcPrj, int dType, int Modal)
{
#ifdef LOMDEX_HAS_PERIVO
    Perivo p;
    p.NewLetter2(dType < 0 ? p.GetDefaultDocType() : dType, rProject, CurPrj, InsArcPrj, {}, Modal, to, {});
#else
    Boxes::Dialog(QStringLiteral("NewLetter2"), {{QStringLiteral("dType"), dType < 0 ? 0 : dType},
                                                 {QStringLiteral("Project"), rProject},
                                                 {QStringLiteral("InsArcPrj"), InsArcPrj},
                                                 {QStringLiteral("PackNumber"), 0},
                                                 {QStringLiteral("txtTO"), to},
                                                 {QStringLiteral("txtSubject"), QString()},
                                                 {QStringLiteral("isModal"), Modal == 1 ? 1 : 0}});
#endif
}

} // namespace LomdexWindows
