// Private to engine/physics: the layer-collision settings shared by Physics.cpp and the world.
#pragma once

namespace engine
{
/// True when contacts between the two layers are ignored.
bool LayersIgnored(int layerA, int layerB);
} // namespace engine
