/*
 * One name serves as both theme icon and built-in SVG file.
 */
#include "icon.h"

namespace classroom {

QIcon programIcon(const QString& name)
{
    return QIcon::fromTheme(name, QIcon(QStringLiteral(":/icons/%1.svg").arg(name)));
}

} // namespace classroom
