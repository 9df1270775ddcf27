// The inbound handlers driven as the client drives them: received lines go
// through the framing and the dispatcher into the real tab control and user
// lists of a headless main window; a loopback server reads what is sent.
// Every event has its own WAV file, of a length of its own, so the samples
// the headless backend counts tell which sounds played.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "platform/textconv.h"
#include "platform/winsock.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "protocol/handlers.h"
#include "storage/sounds.h"
#include "support/scripted_server.h"

namespace handlertest {

// A mono 16-bit PCM WAV file at the output rate: n frames become 2 n
// stereo samples.
inline std::string MakeWav(std::uint32_t samples) {
  auto u32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [](std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
  };
  const std::uint32_t dataBytes = samples * 2;
  std::string w = "RIFF";
  u32(w, 36 + dataBytes);
  w += "WAVEfmt ";
  u32(w, 16);
  u16(w, 1);      // PCM
  u16(w, 1);      // mono
  u32(w, 44100);  // rate
  u32(w, 88200);  // bytes per second
  u16(w, 2);      // block
  u16(w, 16);     // bits
  w += "data";
  u32(w, dataBytes);
  w.append(dataBytes, '\0');
  return w;
}

// Event i's file has 8 << i frames: any few events played add up to a
// count that names them.
inline std::uint32_t FramesOf(std::u16string_view event) {
  for (std::size_t i = 0; i < kSoundEvents.size(); ++i) {
    if (kSoundEvents[i].name == event) return 8u << i;
  }
  ADD_FAILURE() << "no such event";
  return 0;
}
// The samples the backend is handed for one play of the event.
inline std::size_t SamplesOf(std::u16string_view event) {
  return 2u * FramesOf(event);
}

class HandlerTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    platform::WSADATA data;
    ASSERT_EQ(platform::WSAStartup(platform::MAKEWORD(1, 1), &data), 0);
    {
      platform::RegistryWriteBatch batch;  // one save for the whole set-up
      InstallSounds();
      SetSetting(u"tstamps", 0);
      SetSetting(u"snd_enable", 1);
      SetSetting(u"short_jp", 0);
      SetSetting(u"show_adr", 0);
      SetSetting(u"rejoin", 0);
      SetSetting(u"hideping", 0);
    }
    App().registeredNick = u"me";
    // A colour of its own per slot, so that a line's colour names its slot.
    for (int i = 0; i < COLOUR_COUNT; ++i) App().colours[static_cast<std::size_t>(i)] = 0x00A00000u + i;
    ConnectSocket();
  }

  void TearDown() override {
    if (App().socket >= 0) platform::closesocket(App().socket);
    App().socket = -1;
    platform::WSACleanup();
    DisplayTest::TearDown();
  }

  // Every event has a file; InstallDir points at the data folder.
  void InstallSounds() {
    SetText(kAppKey, u"InstallDir", InstallDir());
    ASSERT_EQ(RegTworzDzwieki(), 1);
    for (const SoundEvent& e : kSoundEvents) {
      const std::string file = platform::ToUtf8(e.name) + ".wav";
      WriteFile(DataPath(file), MakeWav(FramesOf(e.name)));
      SetText(kSoundsKey, std::u16string(e.name).c_str(), platform::FromUtf8(file));
    }
  }

  void ConnectSocket() {
    ASSERT_TRUE(server.ok());
    const platform::SOCKET s = platform::socket(platform::AF_INET, platform::SOCK_STREAM, 0);
    ASSERT_NE(s, platform::INVALID_SOCKET);
    platform::sockaddr_in to{};
    to.sin_family = platform::AF_INET;
    to.sin_port = platform::htons(server.port());
    to.sin_addr.s_addr = platform::inet_addr("127.0.0.1");
    ASSERT_EQ(platform::connect(s, reinterpret_cast<const platform::sockaddr*>(&to), sizeof to), 0);
    ASSERT_TRUE(server.Accept(2000));
    App().socket = static_cast<int>(s);
  }

  static void DeleteSetting(const char16_t* name) {
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, kSettingsKey, 0, 0, &key), 0);
    platform::RegDeleteValue(key, name);
    platform::RegCloseKey(key);
  }
  static platform::COLORREF Slot(int slot) { return 0x00A00000u + static_cast<platform::COLORREF>(slot); }

  // One line from the server, CR LF added, through the framing.
  void Receive(const std::u16string& line) {
    std::u16string buffer = line + u"\r\n";
    przetwarzaj(tab, nullptr, nullptr, App().socket, buffer);
  }

  // What the client sent within a short while.
  std::string Sent(int timeoutMs = 100) { return server.ReadFor(timeoutMs); }
  std::string SentLines(int lines) { return server.ReadLines(lines, 2000); }

  // Samples played since the last call.
  std::size_t NewSamples() {
    const std::size_t now = backend->SamplesPlayed();
    const std::size_t fresh = now - samplesSeen;
    samplesSeen = now;
    return fresh;
  }
  static std::size_t SamplesFor(std::initializer_list<std::u16string_view> events) {
    std::size_t sum = 0;
    for (auto e : events) sum += SamplesOf(e);
    return sum;
  }

  int Index(std::u16string_view name) { return znajdz_zakladke(tab, name); }

  // The texts a tab's view was given; none when there is no such tab.
  std::vector<std::u16string> TextsOf(std::u16string_view name) {
    std::vector<std::u16string> out;
    const int i = Index(name);
    if (i < 0) return out;
    for (const ViewLine& l : LinesOf(i)) out.push_back(l.text);
    return out;
  }
  std::vector<std::u16string> StatusTexts() { return TextsOf(u""); }
  // The one line a tab was given (its text and colour); fails otherwise.
  ViewLine OnlyLine(std::u16string_view name) {
    const int i = Index(name);
    if (i < 0) {
      ADD_FAILURE() << "no tab";
      return {};
    }
    const auto& lines = LinesOf(i);
    if (lines.size() != 1) {
      ADD_FAILURE() << lines.size() << " lines";
      return {};
    }
    return lines[0];
  }
  // Lines given to every view, whatever its tab.
  std::size_t AllLines() {
    std::size_t n = 0;
    for (const auto& [view, lines] : Shown().viewLines) n += lines.size();
    return n;
  }

  // A channel tab with the client in it and these nicks in its list.
  void Channel(std::u16string_view name, std::initializer_list<const char16_t*> nicks) {
    ASSERT_GE(dodaj_zakladke(tab, name), 1);
    for (const char16_t* n : nicks) ASSERT_EQ(DodajDoListyOpt(tab, name, n), 1);
  }

  // A channel's list items in order.
  std::vector<std::u16string> Nicks(std::u16string_view channel) {
    std::vector<std::u16string> out;
    platform::HWND list = pobierz_hwndlisty(tab, channel);
    for (int i = 0; i < platform::ListView_GetItemCount(list); ++i) {
      char16_t buffer[300] = {};
      platform::ListView_GetItemText(list, i, 0, buffer, 300);
      out.push_back(buffer);
    }
    return out;
  }

  const NickEntry* EntryOf(std::u16string_view channel, std::u16string_view nick) {
    const int i = znajdz_na_liscie(tab, channel, nick);
    if (i < 0) return nullptr;
    platform::LVITEM item;
    item.mask = platform::LVIF_PARAM;
    item.iItem = i;
    if (!platform::ListView_GetItem(pobierz_hwndlisty(tab, channel), &item)) return nullptr;
    return reinterpret_cast<const NickEntry*>(item.lParam);
  }

  scripted::Server server;
  std::size_t samplesSeen = 0;
};

}  // namespace handlertest
