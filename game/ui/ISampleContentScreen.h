// A screen that can fill itself with made-up content, for the debug menu's screen list and the
// screenshot run (`--screen NAME`), where the player's own data is empty. Never used in play.
#pragma once

/// Offers sample content for looking at a screen.
class ISampleContentScreen
{
public:
    virtual ~ISampleContentScreen() = default;
    /// Fills the screen with sample content.
    virtual void ShowSampleContent() = 0;
};
