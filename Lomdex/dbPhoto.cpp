/*
 * Stores people's photos in a Photo table as BMP bytes, reads them back into images and fits them
 * into a display area. The methods work on a shared object that holds pointers to a data control,
 * the current picture and a scaled target image, and they check those pointers before use. A
 * picture file goes through decoding and toBmp into a new record; fromField makes the way back for
 * loadCurrent, and ScalingPhoto then draws the current picture with the sizes GetNewDimensions
 * works out. The SQL builders give the queries by person or by e-mail address, the latter run by
 * FindPhotoByEmail.
 */
#include "Lomdex/dbPhoto.h"
#include "Lomdex/LomdexBoxes.h"
#include "Lomdex/LomdexDb.h"
#include "Lomdex/NullConv.h"
#include "Lomdex/cImage.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Settings/CodePage.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <cmath>

namespace {
// A picture file larger than this is no photo.
constexpr qint64 kMaxPictureFile = qint64(256) * 1024 * 1024;
} // namespace

// The object is made on the first call and lives until the program ends, so every caller shares
// the same pointers and path.
dbPhoto &dbPhoto::instance()
{
    static dbPhoto p;
    return p;
}

// Descending Photo ID puts the person's highest-numbered photo in the first row.
QString dbPhoto::PhotoOfPersonSql(qint32 person)
{
    return QStringLiteral("SELECT Photo.[Personal ID],Photo.Photo From Photo WHERE (((Photo.[Personal ID])=")
        + QString::number(person) + QStringLiteral(")) order by Photo.[Photo ID] desc;");
}

// Matches resources owned directly by a person (OwnerType 0), where Owner ID is the Personal ID.
// The joins are inner, so an address whose owner has no photo gives no row at all.
QString dbPhoto::PhotoByPersonEmailSql(const QString &address)
{
    const Dao::SchemaWatch watch;  // one open of the file for the field lists
    const QString db = Lomdex::GetDatabasePath();
    return QStringLiteral("SELECT ") + Lomdex::TableFieldList(QStringLiteral("Resources"), db) + QStringLiteral(" , ")
        + Lomdex::TableFieldList(QStringLiteral("Photo"), db) + QStringLiteral(" , ")
        + Lomdex::TableFieldList(QStringLiteral("PersonalData"), db)
        + QStringLiteral(" FROM ((Resources INNER JOIN ResourcesOwners ON Resources.[Resource ID] = ResourcesOwners.[Resource ID]) "
                         "INNER JOIN Photo ON ResourcesOwners.[Owner ID] = Photo.[Personal ID]) INNER JOIN PersonalData ON "
                         "Photo.[Personal ID] = PersonalData.[Personal ID] WHERE Resources.ResourceString=")
        + JetSql::quote(address)
        + QStringLiteral(" AND Resources.ResourceType=2 AND ResourcesOwners.OwnerType=0 ORDER BY Photo.[Photo ID] DESC;");
}

// Here the owner is an employee (OwnerType 4), so Owner ID is an Employee ID and has to pass
// through Employees to reach the Personal ID that Photo uses.
QString dbPhoto::PhotoByEmployeeEmailSql(const QString &address)
{
    const Dao::SchemaWatch watch;  // one open of the file for the field lists
    const QString db = Lomdex::GetDatabasePath();
    return QStringLiteral("SELECT ") + Lomdex::TableFieldList(QStringLiteral("Resources"), db) + QStringLiteral(" , ")
        + Lomdex::TableFieldList(QStringLiteral("Photo"), db) + QStringLiteral(" , ")
        + Lomdex::TableFieldList(QStringLiteral("PersonalData"), db) + QStringLiteral(" , ")
        + Lomdex::TableFieldList(QStringLiteral("Employees"), db)
        + QStringLiteral(" FROM ((Resources INNER JOIN ResourcesOwners ON Resources.[Resource ID] = ResourcesOwners.[Resource ID]) "
                         "INNER JOIN Employees ON ResourcesOwners.[Owner ID] = Employees.[Employee ID]) INNER JOIN "
                         "(Photo INNER JOIN PersonalData ON Photo.[Personal ID] = PersonalData.[Personal ID]) ON "
                         "Employees.[Personal ID] = Photo.[Personal ID] WHERE Resources.ResourceString=")
        + JetSql::quote(address)
        + QStringLiteral(" AND Resources.ResourceType=2 AND ResourcesOwners.OwnerType=4 ORDER BY Photo.[Photo ID] DESC;");
}

// The conversion to RGB888 drops any alpha channel before the BMP is written. A null image yields
// an empty array.
QByteArray dbPhoto::toBmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

QImage dbPhoto::fromField(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QByteArray bytes = value.toByteArray();
    // The picture need not start at the first byte: whatever precedes the first "BM", the BMP
    // signature, is cut off before decoding. Without a signature the result is a null image.
    const int bm = bytes.indexOf("BM");
    if (bm < 0)
        return {};
    return cImage::readPicture(bytes.mid(bm), "BMP");
}

void dbPhoto::loadCurrent(Dao::DataControl &data)
{
    // With no current row the picture is set to a null image, so the previous record's photo does
    // not linger.
    if (!m_picPhoto)
        return;
    *m_picPhoto = Lomdex::hasRow(data) ? fromField(data.recordset().value(QStringLiteral("Photo"))) : QImage();
}

bool dbPhoto::AddPhoto(qint32 Personal_ID)
{
    Boxes::FileDialogRequest req;
    req.kind = Boxes::FileDialogRequest::Open;
    req.filter = QStringLiteral("Графические файлы (*.jpg,*.jpeg,*.bmp,*.gif)|*.jpg;*.jpeg;*.bmp;*.gif");
    const Boxes::FileDialogAnswer answer = Boxes::FileDialog(req);
    if (answer.cancelled)
        return false;
    if (!m_DataPhoto)
        Vb::raise(91);
    Dao::Recordset &rs = m_DataPhoto->recordset();
    Lomdex::settle(rs);
    rs.AddNew();
    rs.setValue(QStringLiteral("Personal ID"), Personal_ID);
    QImage picture;
    QFile file(WinPath::toNative(answer.fileName));
    // The size is tested before readAll, so an oversized file is never loaded. An unopened,
    // oversized or undecodable file leaves the picture null, and the one branch below handles all
    // three.
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxPictureFile)
        picture = cImage::readPicture(file.readAll());
    if (picture.isNull()) {
        // AddNew has already begun a record, which must be dropped before leaving.
        rs.CancelUpdate();
        Lomdex::MsgBox(QStringLiteral("Недопустимый формат изображения"), Boxes::vbExclamation);
        return false;
    }
    if (m_picPhoto)
        *m_picPhoto = picture;
    try {
        rs.setValue(QStringLiteral("Photo"), toBmp(picture));
        rs.Update();
        m_DataPhoto->Refresh();
        if (Lomdex::hasRow(*m_DataPhoto))
            m_DataPhoto->recordset().MoveLast();
    } catch (const Vb::VbError &) {
    }
    return true;
}

// Returns false alike for no data control, no current row and a database error.
bool dbPhoto::DeletePhoto()
{
    try {
        if (!m_DataPhoto || !Lomdex::hasRow(*m_DataPhoto))
            return false;
        Lomdex::settle(m_DataPhoto->recordset());
        m_DataPhoto->recordset().Delete();
        m_DataPhoto->Refresh();
        return true;
    } catch (const Vb::VbError &) {
        return false;
    }
}

// The target image must already exist, as its own size sets the area to fill. The picture is
// centred in it, and margins beside it keep the pixels they had.
bool dbPhoto::ScalingPhoto()
{
    if (!m_ScaledPhoto || !m_picPhoto || m_picPhoto->isNull() || m_ScaledPhoto->isNull())
        return false;
    double w = 0, h = 0, dx = 0, dy = 0;
    GetNewDimensions(m_picPhoto->width(), m_picPhoto->height(), m_ScaledPhoto->width(), m_ScaledPhoto->height(), w, h,
                     &dx, &dy);
    QPainter p(m_ScaledPhoto);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(dx, dy, w, h), *m_picPhoto);
    return true;
}

bool dbPhoto::FindPhotoByEmail(const QString &strEmail, Dao::DataControl &DataPhotoEx)
{
    Lomdex::LibraryAppPath() = m_AppPath;
    try {
        Lomdex::bind(DataPhotoEx, PhotoByPersonEmailSql(strEmail));
        // The employee query runs when the first finds no row, which includes a person who has the
        // address but no photo.
        if (!Lomdex::hasRow(DataPhotoEx))
            Lomdex::bind(DataPhotoEx, PhotoByEmployeeEmailSql(strEmail));
        return Lomdex::hasRow(DataPhotoEx);
    } catch (const Vb::VbError &) {
        return false;
    }
}

// Takes the start of a BMP file as text, one character per byte, and reads the header fields from
// it. At least 29 characters are needed, since the depth is read from the 29th.
void dbPhoto::GetBMPDimensions(const QString &strPic, double &picWidth, double &picHeight, double *picDepth)
{
    if (strPic.size() < 29)
        Vb::raise(Vb::errInvalidProcedureCall);
    const QByteArray bytes = CodePage::toAnsi(strPic.left(29));
    // Positions count from 1, so 19 is file offset 18. Multi-byte values are little-endian: bytes
    // 40 01 00 00 (hex) give 320.
    auto byte = [&](int pos) { return quint32(quint8(bytes.at(pos - 1))); };
    auto u32 = [&](int pos) { return byte(pos) | byte(pos + 1) << 8 | byte(pos + 2) << 16 | byte(pos + 3) << 24; };
    picWidth = u32(19);
    picHeight = u32(23);
    if (picDepth)
        *picDepth = byte(29);
}

// Fits a picture into an area with its proportions kept, by comparing the height-to-width ratios.
// A 300x600 picture in a 200x200 area has a = 2 and b = 1, so it becomes 100x200 with dX = 50 and
// dy = 0.
void dbPhoto::GetNewDimensions(double picWidth, double picHeight, double StWidth, double StHeight, double &NewWidth,
                               double &NewHeight, double *dX, double *dy)
{
    if (picWidth == 0 || StWidth == 0)
        Vb::raise(11);  // Division by zero
    const double a = picHeight / picWidth;
    const double b = StHeight / StWidth;
    if (a > b) {
        NewHeight = StHeight;
        NewWidth = StWidth * b / a;
    } else if (a == b) {
        NewWidth = StWidth;
        NewHeight = StHeight;
    } else {
        // The picture is relatively wider than the area, so width is the limit: 600x300 in 200x200
        // gives 200x100, with dy = 50.
        NewWidth = StWidth;
        NewHeight = StHeight * a / b;
    }
    if (dX)
        *dX = (StWidth - NewWidth) / 2;
    if (dy)
        *dy = (StHeight - NewHeight) / 2;
}
