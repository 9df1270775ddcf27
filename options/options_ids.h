// Control identifiers of the "Settings" dialog (107), the server dialog
// (112) and the colour picker (119), and the private messages they exchange.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// Dialog templates.
constexpr int IDD_OPTIONS = 107;
constexpr int IDD_SERVER = 112;
constexpr int IDD_COLOR_PICKER = 119;

// Run-time strips.
constexpr int IDC_OPT_PAGES = 1100;     // the page strip, window text "zakladki"
constexpr int IDC_OPT_SUBPAGES = 1508;  // the Info page's sub-tab strip, "SpLists"

// "Connection" page.
constexpr int IDC_OPT_NETWORK = 1102;
constexpr int IDC_OPT_SERVER = 1103;
constexpr int IDS_SERVER_ADD = 1104;
constexpr int IDS_SERVER_EDIT = 1105;
constexpr int IDS_SERVER_DELETE = 1106;
constexpr int IDC_OPT_NICK = 1110;
constexpr int IDC_OPT_ALTERNICK = 1112;
constexpr int IDC_OPT_FULLNAME = 1114;
constexpr int IDC_OPT_EMAIL = 1116;

// "Options" page.
constexpr int IDC_OPT_SHORT_JP = 1201;
constexpr int IDC_OPT_SHOW_ADR = 1202;
constexpr int IDC_OPT_REJOIN = 1203;
constexpr int IDC_OPT_RECONNECT = 1206;
constexpr int IDC_OPT_HIDEPING = 1207;
constexpr int IDC_OPT_SKIPMOTD = 1208;
constexpr int IDC_OPT_SPLASH = 1209;

// "Colors" page.
constexpr int IDC_COLORS_EVENTS = 1301;  // preview lists
constexpr int IDC_COLORS_USERS = 1302;
constexpr int IDC_COLORS_INPUT = 1303;
constexpr int IDC_COLORS_TEXT_LABEL = 1304;
constexpr int ID_COLORS_COLOR = 1305;
constexpr int IDC_COLORS_BK_LABEL = 1306;
constexpr int ID_COLORS_BKCOLOR = 1307;
constexpr int IDC_COLORS_PALETTE = 1308;
constexpr int IDS_COLORS_DEFAULT = 1309;
constexpr int IDC_COLORS_BITMAP = 1310;
constexpr int IDC_COLORS_BMPFILE = 1311;
constexpr int IDC_COLORS_BLEND = 1312;
constexpr int IDC_COLORS_BLEND_LABEL = 1313;
constexpr int ID_COLORS_MORE = 1351;
constexpr int IDC_PALETTE_FIRST = 601;  // the 16 palette colours, 601..616
constexpr int IDC_PALETTE_LAST = 616;

// Colour picker (dialog 119).
constexpr int IDC_PICK_BIGPAL = 1352;
constexpr int IDC_PICK_GREYPAL = 1353;
constexpr int IDC_PICK_RED = 1354;
constexpr int IDC_PICK_GREEN = 1355;
constexpr int IDC_PICK_BLUE = 1356;
constexpr int IDC_PICK_OLDNEW = 1357;

// "Sounds" page.
constexpr int IDC_OPT_SND_ENABLE = 1401;
constexpr int IDC_OPT_SND_LIST = 1403;
constexpr int IDC_OPT_SND_FILE = 1405;
constexpr int IDC_OPT_SND_PLAY = 1406;

// "Info" page.
constexpr int IDC_OPT_TSTAMPS = 1501;
constexpr int IDC_OPT_PARTMSG = 1503;
constexpr int IDC_OPT_QUITMSG = 1505;
constexpr int IDS_SPLIST_ADD = 1509;
constexpr int IDS_SPLIST_DEL = 1510;
constexpr int IDC_OPT_EN_IGNORE = 1511;
constexpr int IDS_SPLIST_IGNORES = 1512;
constexpr int IDC_OPT_EN_HLIGHTS = 1513;
constexpr int IDS_SPLIST_HLIGHTS = 1514;
constexpr int IDC_OPT_EN_NOTIFY = 1515;
constexpr int IDS_SPLIST_NOTIFY = 1516;
constexpr int IDC_OPT_NOT_WHOIS = 1517;

// "Files" page.
constexpr int IDC_OPT_LOGCHAN = 1601;
constexpr int IDC_OPT_LOGPRIV = 1602;
constexpr int IDC_OPT_LOGSTAT = 1603;
constexpr int IDC_OPT_DEBUG = 1604;
constexpr int IDC_OPT_LOGPATH = 1605;
constexpr int IDC_OPT_WHSP_ENABLE = 1609;
constexpr int IDC_OPT_WHSP_TEACH = 1610;
constexpr int IDC_OPT_WHSP_BACK = 1611;
constexpr int IDC_OPT_WHSP_MAX = 1612;
constexpr int IDC_OPT_FLUSH = 1614;
constexpr int IDC_OPT_PREVIOUS = 1615;

// Server dialog (112).
constexpr int IDC_SRV_NETWORK = 3102;
constexpr int IDC_SRV_SERVER = 3104;
constexpr int IDC_SRV_PORTS = 3106;
constexpr int IDC_SRV_PASSWORD = 3108;

// The options dialog's private messages.
// WM_APP: a colour chosen in the colour picker (wParam the colour).
constexpr platform::UINT UM_PICKEDCOLOR = platform::WM_APP + 0;
// 0x8001: wParam points to the new server list (a ServerList) the "Add"
// dialog made; it replaces the one the dialog holds.
constexpr platform::UINT UM_NEWSERVERLIST = platform::WM_APP + 1;
