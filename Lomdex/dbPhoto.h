#pragma once
// dbPhoto: persons' photos in the Photo table (BMP images inside the database), scaled
// painting, bitmap sizes and the photo of the person behind an e-mail address.
// Members in interface order.

#include "Platform/Jet/DataControl.h"

#include <QImage>
#include <QString>

class dbPhoto {
public:
    // The process-wide implicit instance.
    static dbPhoto &instance();

    QString AppPath() const { return m_AppPath; }
    void setAppPath(const QString &value) { m_AppPath = value; }
    // The caller's data control on photos (bound to PhotoOfPersonSql of the person on view).
    Dao::DataControl *DataPhoto() const { return m_DataPhoto; }
    void setDataPhoto(Dao::DataControl *value) { m_DataPhoto = value; }
    // The full picture; ScaledPhoto's size is the box the picture is fitted into.
    QImage *picPhoto() const { return m_picPhoto; }
    void setPicPhoto(QImage *value) { m_picPhoto = value; }
    QImage *ScaledPhoto() const { return m_ScaledPhoto; }
    void setScaledPhoto(QImage *value) { m_ScaledPhoto = value; }

    // Asks for a picture file (open dialog), stores it as a BMP image in a new row of
    // DataPhoto for the person and loads it into picPhoto. False when cancelled or unreadable.
    bool AddPhoto(qint32 Personal_ID);
    // Deletes the current row of DataPhoto.
    bool DeletePhoto();
    // Paints picPhoto fitted and centred into ScaledPhoto.
    bool ScalingPhoto();
    // Binds DataPhotoEx to the newest photo of the person (or position) owning the address.
    bool FindPhotoByEmail(const QString &strEmail, Dao::DataControl &DataPhotoEx);
    // Width, height and bit depth of a bitmap file image held one character per byte.
    static void GetBMPDimensions(const QString &strPic, double &picWidth, double &picHeight,
                                 double *picDepth = nullptr);
    static void GetNewDimensions(double picWidth, double picHeight, double StWidth, double StHeight,
                                 double &NewWidth, double &NewHeight, double *dX = nullptr, double *dy = nullptr);

    // SQL texts of the database module.
    static QString PhotoOfPersonSql(qint32 person);
    static QString PhotoByPersonEmailSql(const QString &address);
    static QString PhotoByEmployeeEmailSql(const QString &address);

    // The stored form of a picture: a complete BMP file image.
    static QByteArray toBmp(const QImage &image);
    // The picture of a Photo field value (the bitmap from its first "BM"); null when none.
    static QImage fromField(const QVariant &value);
    // Loads the current row's picture of a control into picPhoto (what the window's binding does).
    void loadCurrent(Dao::DataControl &data);

private:
    QString m_AppPath;
    Dao::DataControl *m_DataPhoto = nullptr;
    QImage *m_picPhoto = nullptr;
    QImage *m_ScaledPhoto = nullptr;
};
