/*
 * Clamps the size to at least 1 by 1, takes a fresh id and announces that id on destruction so the
 * backend can free its copy.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/RenderResources.h"

#include <algorithm>

namespace engine
{

RenderTexture::RenderTexture(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_id(RenderResources::NextId())
{
}

RenderTexture::~RenderTexture() { RenderResources::NotifyReleased(RenderResources::Kind::RenderTexture, m_id); }

} // namespace engine
