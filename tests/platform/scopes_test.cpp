// The paired-call scopes and the derived window class: what they restore,
// close and pass on, and what they report when the closing call fails.
#include "platform/scopes.h"

#include <string>
#include <vector>

#include "gdi_test_util.h"
#include "platform/controls.h"
#include "platform/subclass.h"
#include "registry_fixture.h"
#include "window_fixture.h"

using namespace platform;
using namespace gdi_test;

namespace {

std::vector<std::u16string>& Reports() {
  static std::vector<std::u16string> reports;
  return reports;
}
int Record(std::u16string_view call, std::u16string_view caller) {
  Reports().push_back(std::u16string(caller) + u": " + std::u16string(call));
  return 1;
}

TEST(SelectedObjectScope, SelectsForTheScopeAndPutsTheOldObjectBack) {
  Reports().clear();
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH before = reinterpret_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
  HBRUSH brush = CreateSolidBrush(kRed);
  {
    SelectedObjectScope<HBRUSH> selected(dc, brush, {Record, u"SelectObject2", u"test"});
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected.previous(), before);
    EXPECT_FALSE(DeleteObject(brush));  // selected: kept
  }
  EXPECT_EQ(reinterpret_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)), before);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(Reports().empty());
  DeleteDC(dc);
}

TEST(SelectedObjectScope, AFailedSelectIsFalseAndRestoresNothing) {
  Reports().clear();
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(kRed);
  DeleteObject(brush);
  {
    SelectedObjectScope<HBRUSH> selected(dc, brush, {Record, u"SelectObject2", u"test"});
    EXPECT_FALSE(selected);
  }
  EXPECT_TRUE(Reports().empty());  // nothing was put back, so nothing failed
  DeleteDC(dc);
}

TEST(SelectedObjectScope, AFailedRestoreGoesToTheCallersReport) {
  Reports().clear();
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(kRed);
  {
    SelectedObjectScope<HBRUSH> selected(dc, brush, {Record, u"SelectObject2", u"test"});
    ASSERT_TRUE(selected);
    DeleteDC(dc);  // the restore then has no context to select into
  }
  EXPECT_EQ(Reports(), std::vector<std::u16string>{u"test: SelectObject2"});
  DeleteObject(brush);
}

using RegKeyScopeTest = RegistryTest;

TEST_F(RegKeyScopeTest, CreateThenOpenAndCloseReportTheirCodes) {
  RegKeyScope created = RegKeyScope::Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Larkspire\\Zorby", nullptr, 0, 0);
  ASSERT_TRUE(created);
  EXPECT_EQ(created.result(), 0);
  EXPECT_EQ(created.disposition(), static_cast<DWORD>(REG_CREATED_NEW_KEY));
  HKEY key = created.get();
  EXPECT_EQ(created.Close(), 0);
  EXPECT_FALSE(created);
  EXPECT_EQ(created.Close(), static_cast<LONG>(ERROR_INVALID_HANDLE));  // nothing open any more
  EXPECT_NE(RegCloseKey(key), 0);                                       // the handle is gone

  RegKeyScope missing = RegKeyScope::Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nobody", 0);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.result(), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

TEST_F(RegKeyScopeTest, TheEndOfTheScopeClosesAKeyTakenOver) {
  HKEY key = Key(u"SOFTWARE\\Larkspire\\Zorby");
  { const RegKeyScope owned{key}; }
  EXPECT_NE(RegCloseKey(key), 0);  // already closed by the scope
  HKEY kept = Key(u"SOFTWARE\\Larkspire\\Zorby");
  {
    RegKeyScope owned{kept};
    EXPECT_EQ(owned.Release(), kept);
  }
  EXPECT_EQ(RegCloseKey(kept), 0);  // released: still open until now
}

// A derived class's procedure: counts what it sees, passes everything on.
DerivedClass g_derived;
int g_seen = 0;
LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ++g_seen;
  return g_derived.PassOn(hwnd, msg, wParam, lParam);
}

using DerivedClassTest = wintest::WindowTest;

TEST_F(DerivedClassTest, RegistersOnceAndPassesMessagesToTheBase) {
  g_derived = DerivedClass{};
  g_seen = 0;
  EXPECT_EQ(g_derived.Register(u"no such class", u"scopes_test_none", CountingProc),
            DerivedClass::Result::kNoBase);
  ASSERT_EQ(g_derived.Register(WC_BUTTON, u"scopes_test_btn", CountingProc),
            DerivedClass::Result::kRegistered);
  EXPECT_EQ(g_derived.Register(WC_BUTTON, u"scopes_test_btn", CountingProc),
            DerivedClass::Result::kAlreadyThere);
  HWND button = CreateWindowEx(0, u"scopes_test_btn", u"Press", WS_VISIBLE, 0, 30, 60, 20, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_GT(g_seen, 0);
  // The base class still does its work: the button keeps its text.
  char16_t text[16] = {};
  GetWindowText(button, text, 16);
  EXPECT_EQ(std::u16string(text), u"Press");
  DestroyWindow(button);
}

}  // namespace
