// Bitmap files (BMP) as photos of the address book hold them, and pictures of cards.
#include "Lomdex/cImage.h"
#include "Lomdex/dbPhoto.h"
#include "fuzz/FuzzSupport.h"

#include <QVariant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    (void)cImage::bmpHoldsPicture(bytes);
    // A stored photo: the bitmap from its first "BM" on.
    (void)dbPhoto::fromField(QVariant(bytes));
    cImage image;
    if (image.fromBmp(bytes)) {
        // What is read writes again as a bitmap that reads back at the same size.
        cImage back;
        if (!back.fromBmp(image.toBmp()) || back.Width() != image.Width() || back.Height() != image.Height())
            __builtin_trap();
    }
    return 0;
}
