#pragma once

#include <thread>

namespace zorvy {

/// Reads the system's font configuration on a thread of its own, so that it is ready when
/// the first window draws its texts instead of being read then. Parsing it is the largest
/// part of the first text's cost (some 7 ms). Keep the thread until the program ends: it
/// joins as it goes.
std::jthread readFontConfigurationAside();

} // namespace zorvy
