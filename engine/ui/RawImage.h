// An interface picture showing a whole texture as it is (a render target, a downloaded picture),
// with a sub-rectangle of it in uvRect. Draws as an Image (the interface pass takes it for one);
// uvRect is kept for the pass to honour. Data only.
#pragma once

#include "engine/ui/Image.h"

namespace engine::ui
{

class RawImage : public Image
{
public:
    /// The part of the texture shown: x, y, width, height in 0..1.
    Vector4 uvRect{0, 0, 1, 1};
};

} // namespace engine::ui
