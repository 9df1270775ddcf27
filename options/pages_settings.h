// Filling the "Settings" pages from the settings and writing them back.
#pragma once

#include <string>

#include "options/options_dialog.h"
#include "platform/registry.h"
#include "platform/types.h"

// wczytaj_ustawienia: every page loaded, in page order; the server list and
// the colour table copy land in the state.
void wczytaj_ustawienia(platform::HWND dialog, OptionsState& state);
// zapisz_ustawienia: every page saved, in page order, as one batch of
// writes, with the side effects (servers.txt, the notify list, the
// background).
void zapisz_ustawienia(platform::HWND dialog, OptionsState& state);

void RegOpCzytajConnection(platform::HWND dialog, platform::HKEY key, OptionsState& state);
void RegOpZapiszConnection(platform::HWND dialog, platform::HKEY key, OptionsState& state);
void RegOpCzytajOptions(platform::HWND dialog, platform::HKEY key);
void RegOpZapiszOptions(platform::HWND dialog, platform::HKEY key);
void RegOpCzytajSounds(platform::HWND dialog, platform::HKEY key, platform::HWND soundList);
void RegOpZapiszSounds(platform::HWND dialog, platform::HKEY key, platform::HWND soundList);
void RegOpCzytajInfo(platform::HWND dialog, platform::HKEY key);
void RegOpZapiszInfo(platform::HWND dialog, platform::HKEY key);
void RegOpCzytajFiles(platform::HWND dialog, platform::HKEY key);
void RegOpZapiszFiles(platform::HWND dialog, platform::HKEY key);
void RegSrvIdxZapisz(platform::HWND dialog, platform::HKEY key, const ServerList& list);
void OpSpListCzytaj(platform::HWND dialog, int combo, const char16_t* valueName);
void OpSpListZapisz(platform::HWND dialog, int combo, const char16_t* valueName);
// Pliki2Combo: the installation folder's files matching the pattern
// ("*.bmp", "*.wav") added to the combo, in the order the folder lists them.
void Pliki2Combo(platform::HWND dialog, int combo, const char16_t* pattern);
