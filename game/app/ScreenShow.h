// The `--screen NAME` run mode: once the main level is in place it opens the pooled screen NAME as
// the debug menu does (with sample content where the screen needs some), so a screenshot or a
// person can look at it; `--screen list` prints every screen the pool holds, one per line, and
// ends the run. An unknown name is logged with the names there are, and the run ends.
#pragma once

#include <string>

/// Arms the mode; call after the runtime is created and before it boots.
void StartScreenShow(std::string screenName);
