/*
 * Fills a window with two tabs, a user list, chat lines and half-typed input, then saves the frame
 * as a PNG to look at; nothing is asserted.
 */
#include "display_fixture.h"
#include "src/services/png_writer.h"
using namespace platform;
class ZZ : public DisplayTest { protected: bool RealViews() const override { return true; } };
TEST_F(ZZ, Shot) {
  SetSetting(u"tstamps", 1);
  HWND combo = tworz_okno_input(main);
  dodaj_zakladke(tab, u"#zorby");
  dodaj_zakladke(tab, u"alice");
  for (auto n : {u"@op", u"+vo", u"us", u"zed", u"@Amy"}) DodajDoListyOpt(tab, u"#zorby", n);
  TabCtrl_SetCurSel(tab, 1); ZmienZakladke(tab);
  RIDodajLinie(tab, u"#zorby", u"<bob> hi there, this is a long line that wraps around", App().colours[COL_NORMAL]);
  RIDodajLinie(tab, u"alice", u"<alice> psst", App().colours[COL_ACTION]);
  RIDodajLinie(tab, u"", u"status", 0);
  SetWindowText(GetDlgItem(combo, 1001), u"typing here");
  // Lets pending painting reach the backend before its last frame is saved.
  PumpMessages();
  WritePng(backend->LastPresented(), "/tmp/display_shot.png");
}
