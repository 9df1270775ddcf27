// The server list on the "Connection" page: the network and server combos
// (1102, 1103) and the "Server" dialog (template 112) that adds and edits.
#pragma once

#include "platform/types.h"
#include "storage/server_list.h"

// SrvPokazListe: refills the network combo (one entry per name, letter case
// ignored), then selects the network and server of the record at position
// (the first network and its first server when it is negative or past the
// end).
void SrvPokazListe(platform::HWND page, const ServerList& list, int position);
// SrvPokazSerwery: the servers of the network selected in 1102, in list
// order, each item's data its position in the list; item 0 selected.
void SrvPokazSerwery(platform::HWND page, const ServerList& list);
// SrvUsunSerwer: removes the record of server-combo item `item`, then
// SrvPokazListe at -1.
void SrvUsunSerwer(platform::HWND page, int item, ServerList& list);
// The list position of the server selected in 1103, or -1.
int SelectedServerPosition(platform::HWND page);

// SrvWczytaj / SrvZapisz: the dialog's four fields from and to a record;
// SrvZapisz returns 0 (after the "Warning" box) when network, server or
// ports is empty.
void SrvWczytaj(platform::HWND dialog, const ServerRecord& record);
int SrvZapisz(platform::HWND dialog, ServerRecord& record);
// The dialogs' procedures; the parameter points to the options dialog's
// ServerList, and the options page is the dialog's owner. "Add" hands its
// new list to the page with UM_NEWSERVERLIST, then shows the record "server"
// names; "Edit" changes the selected record in place. Network (in "Add"),
// server and ports offer completions; the password never does.
platform::INT_PTR srvprocadd(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR srvprocedit(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
