#pragma once
// Numbers of the client's own string resources (resources/ClientStrings.rc).

#define IDS_MENU_SITE 1001
#define IDS_MENU_FEEDBACK 1002
#define IDS_MENU_EXIT 1003
#define IDS_RESTART_NOTICE 65166

#ifndef RC_INVOKED
#include <string>
// A string resource of the program in the system code page; empty when it is missing.
std::string LoadResourceString(unsigned id);
#endif
