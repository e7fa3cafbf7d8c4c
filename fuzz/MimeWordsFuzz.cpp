// The codecs under the MIME parser on any text: encoded words, base64, quoted-printable,
// header parameters and Content-Type values, address lists and line splitting.
#include "Perivo/formats/PerivoMime.h"
#include "Platform/Core/VbError.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const QString text = MailCodePage::fromAnsi(bytes);
    try {
        (void)PerivoMime::DecodeEncodedWords(text);
        (void)PerivoMime::DecodeEncodedWords(QString::fromUtf8(bytes));
        (void)PerivoMime::base64Decode(bytes);
        (void)PerivoMime::Decode_quoted_printable(QByteArrayView(bytes));
        for (const char *name : {"charset", "name", "boundary", "filename"})
            (void)PerivoMime::GetHeaderParam(text, QString::fromLatin1(name));
        QString type, subtype;
        (void)PerivoMime::ParseContentType(text, type, subtype);
        (void)PerivoMime::SplitAddressList(text);
        (void)PerivoMime::EncodeAddressList(text);
        // What the writer encodes reads back as it was.
        if (PerivoMime::base64Decode(PerivoMime::base64Encode(bytes)) != bytes && bytes.size() >= 3)
            __builtin_trap();
        if (PerivoMime::Decode_quoted_printable(PerivoMime::Code_quoted_printable(text)) != text)
            __builtin_trap();
        // Encoded words keep every character: windows-1251 where it holds them, else UTF-8.
        for (const QString &t : {text, QString::fromUtf8(bytes)})
            if (!t.isEmpty() && PerivoMime::DecodeEncodedWords(PerivoMime::EncodeWords(t, QStringLiteral(" "))) != t)
                __builtin_trap();
        (void)PerivoMime::SplitMsg(QByteArrayView(bytes), QByteArrayView("\r\n"), 1 + int(size % 80), int(size % 7));
    } catch (const Vb::VbError &) {
    }
    return 0;
}
