// Package files (SPKG): the parser keeps what it read before a damage; a package read whole is
// written and reads back the same; the header routine agrees with the parser on the title, the
// comments and, for a whole header, its length.
#include "Platform/Core/WinPath.h"
#include "Tovrel/projects/PackageFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    Pkg::PackageData d;
    int headerLength = -1;  // set by the parser only once the header is whole
    const Pkg::PackageFile::Status status = Pkg::PackageFile::parse(bytes, d, &headerLength);

    QString name = QStringLiteral("unset"), comments;
    int length = 0;
    Pkg::ReadPackageHeader(WinPath::fromNative(FuzzSupport::writeScratch(QStringLiteral("package.dat"), bytes)), name,
                           comments, length);
    // A header cut short after its comments gives the length read so far.
    if (d.hasComments && (name != d.title || comments != d.comments || (headerLength >= 0 && length != headerLength)))
        __builtin_trap();

    if (status != Pkg::PackageFile::Ok)
        return 0;
    std::vector<Pkg::PackageStep> steps;
    for (const Pkg::FileRecord &r : d.records) {
        Pkg::PackageStep s = r.step;
        s.kind = Pkg::kindOfKeyword(r.keyword);
        steps.push_back(s);
    }
    Pkg::PackageData back;
    if (Pkg::PackageFile::parse(Pkg::PackageFile::build(d.title, d.comments, d.selected, steps), back)
            != Pkg::PackageFile::Ok
        || back.title != d.title || back.comments != d.comments || back.selected != d.selected
        || back.records.size() != d.records.size())
        __builtin_trap();
    for (size_t i = 0; i < steps.size(); ++i)
        if (back.records[i].step.name != steps[i].name || back.records[i].step.values != steps[i].values)
            __builtin_trap();
    return 0;
}
