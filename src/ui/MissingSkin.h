#pragma once

#include <QString>

namespace zorvy {

/// Tells the user that a window's skin did not load completely, naming the skin folder, and
/// returns when the user has closed the message. At start the caller then ends the program with
/// exit code 0 without storing any settings; later the skin in use stays.
void showMissingSkinFiles(const QString &skinFolder);

} // namespace zorvy
