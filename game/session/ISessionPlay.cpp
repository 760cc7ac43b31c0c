/*
 * Keeps the single installed play, which Install takes ownership of, replacing any earlier one,
 * and Current lends out as a raw pointer.
 */
#include "game/session/ISessionPlay.h"

#include "engine/core/Check.h"
#include "engine/core/RunStatic.h"

namespace
{
engine::RunStatic<std::unique_ptr<ISessionPlay>> s_play;
}

void ISessionPlay::Install(std::unique_ptr<ISessionPlay> play) { *s_play = std::move(play); }

ISessionPlay* ISessionPlay::Current()
{
    ISessionPlay* play = s_play->get();
    ENGINE_CHECK(play != nullptr, "no session play is installed (GameRuntime installs one)");
    return play;
}
