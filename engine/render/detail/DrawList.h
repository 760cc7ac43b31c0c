// The list of enabled renderers of one kind that the batch builder walks: each renderer and, at the
// same index, what the walk reads of it. A renderer keeps its own index; removing one moves the last
// into its place, so the list stays dense and the walk never meets a gap.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::detail
{

template <class Renderer, class Entry> struct DrawList
{
    std::vector<Renderer*> renderers;
    std::vector<Entry> entries;

    /// Appends `renderer` with `entry`; returns its index.
    int Add(Renderer* renderer, const Entry& entry)
    {
        renderers.push_back(renderer);
        entries.push_back(entry);
        return static_cast<int>(renderers.size()) - 1;
    }
    /// Removes the renderer at `index`; returns the one moved into its place (the removed one
    /// itself when it was the last), whose index is now `index`.
    Renderer* Remove(int index)
    {
        const auto at = static_cast<std::size_t>(index);
        Renderer* moved = renderers.back();
        renderers[at] = moved;
        entries[at] = entries.back();
        renderers.pop_back();
        entries.pop_back();
        return moved;
    }
};

} // namespace engine::detail
