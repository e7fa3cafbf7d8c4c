// Whole letters through the MIME parser: header fields, encoded words, dates, transfer
// encodings, code pages and multipart bodies nested to any depth.
#include "Perivo/formats/PerivoMime.h"
#include "Platform/Core/VbError.h"
#include "fuzz/FuzzSupport.h"

namespace {

qsizetype partBytes(const mailHeader &h)
{
    qsizetype n = 0;
    for (const AttachFile &a : h.attFiles)
        n += a.fData.size();
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray letter = FuzzSupport::bytes(data, size);
    try {
        mailHeader shared, viewed;
        PerivoMime::GetSubItems(letter, shared);
        PerivoMime::GetSubItems(QByteArrayView(letter), viewed);
        // Sharing the letter's storage changes nothing of what is read.
        if (shared.msgBody != viewed.msgBody || shared.Message != viewed.Message
            || shared.attFiles.size() != viewed.attFiles.size() || partBytes(shared) != partBytes(viewed))
            __builtin_trap();
        // A part kept whole because it nests too deep reads again as a message.
        for (const AttachFile &a : shared.attFiles)
            if (a.ftype == u"message") {
                mailHeader inner;
                PerivoMime::GetSubItems(a.fData, inner);
            }
    } catch (const Vb::VbError &) {
    }
    return 0;
}
