/*
 * Keeps the declared seams in a function-local static, so initialisers in other files can append
 * before main().
 */
#include "Platform/Core/Seams.h"

namespace Seams {

namespace {
std::vector<Seam> &seams()
{
    static std::vector<Seam> list;
    return list;
}
} // namespace

bool declare(const QString &name, std::function<bool()> installed)
{
    seams().push_back({name, std::move(installed)});
    return true;
}

const std::vector<Seam> &all()
{
    return seams();
}

} // namespace Seams
