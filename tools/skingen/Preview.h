#pragma once

#include "Skin.h"

namespace zorvy::skingen {

// The three windows stacked as when docked, drawn from the skin's own bitmaps and layout with
// sample contents, the transparent parts shown in grey: for judging a skin by eye.
QImage previewImage(const GeneratedSkin &skin);

} // namespace zorvy::skingen
