// The game's three scenes, loaded and compared by the text of their names.
#pragma once

#include <string>

enum class GameLevels
{
    SplashScreen = 0,
    MainLevel = 1,
    SkinSelector = 2
};

/// The scene name of a level: "SplashScreen", "MainLevel" or "SkinSelector".
inline std::string ToString(GameLevels level)
{
    switch (level)
    {
    case GameLevels::SplashScreen: return "SplashScreen";
    case GameLevels::MainLevel: return "MainLevel";
    case GameLevels::SkinSelector: return "SkinSelector";
    }
    return "MainLevel";
}
