#pragma once

#include <QPixmap>
#include <QString>

namespace DuiLib {

// Skin pictures by path, loaded once. The high-resolution copy
// ("name@2x.png") is used when the picture is drawn larger than itself.
class CQtImageCache {
public:
    // The picture, or a null pixmap when the file is missing. hiRes tells
    // whether the @2x copy was returned.
    static QPixmap Get(const QString& path, bool wantHiRes, bool* hiRes);
};

} // namespace DuiLib
