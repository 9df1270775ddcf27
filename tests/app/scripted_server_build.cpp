// The scripted server is shared with the end-to-end tests.
#include "e2e/scripted_server.cpp"
