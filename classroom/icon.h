#pragma once

#include <QIcon>
#include <QString>

namespace classroom {

// A program's icon: the one installed in the desktop's icon theme, else the copy built
// into the program as the resource ":/icons/<name>.svg".
QIcon programIcon(const QString& name);

} // namespace classroom
