// The preference store: integer and float values by key, kept in "prefs.txt" in the data folder.
// Changes are written at the end of the frame they happen in (atomically), and on Save().
// An unreadable line is skipped with a warning; the rest of the store is kept.
#pragma once

#include <string>
#include <string_view>

namespace engine
{

namespace PlayerPrefs
{
int GetInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
void SetFloat(std::string_view key, float value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
/// Writes pending changes now.
void Save();

/// Loads the store from `folder` (called by the Engine at creation).
void Open(const std::string& folder);
/// Writes pending changes if any (called by the Engine at the end of each frame).
void Flush();
/// Forgets the store without writing (engine shutdown after Flush).
void Close();
} // namespace PlayerPrefs

} // namespace engine
