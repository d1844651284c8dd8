#pragma once

#include <QString>

namespace zorvy {

/// path when it exists; else the file of path's folder whose name differs from path's file
/// name only in case (the first in name order), as files made on systems that ignore case in
/// names need ("MAIN.BMP" for "main.bmp"); else path.
QString pathIgnoringCase(const QString &path);

} // namespace zorvy
