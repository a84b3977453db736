#include "ui/qt/CQtImageCache.h"

#include <QFileInfo>
#include <QPixmapCache>

namespace DuiLib {

namespace {

QPixmap Load(const QString& path) {
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    if (!QFileInfo::exists(path) || !pixmap.load(path))
        return {};
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

} // namespace

QPixmap CQtImageCache::Get(const QString& path, bool wantHiRes, bool* hiRes) {
    if (hiRes)
        *hiRes = false;
    if (wantHiRes && path.endsWith(QStringLiteral(".png"))) {
        QString hi = path.left(path.size() - 4) + QStringLiteral("@2x.png");
        QPixmap pixmap = Load(hi);
        if (!pixmap.isNull()) {
            if (hiRes)
                *hiRes = true;
            return pixmap;
        }
    }
    return Load(path);
}

} // namespace DuiLib
