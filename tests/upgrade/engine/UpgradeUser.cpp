/*
 * Builds expected Calls entries from the side's own texts, so one expectation fits both sides.
 */
#include "UpgradeUser.h"

#include "Exceptions.h"

std::string TUpgradeUser::ErrorShown(int slot, const std::string& argument)
{
    return "ShowUpgradeError " + Format(Text(slot).c_str(), argument.c_str());
}

// On the recorded side, "a.dat" with status 404 gives "AskLostFile T28 a.dat | T21 #404".
std::string TUpgradeUser::LostFileAsked(const std::string& fileName, int status)
{
    return "AskLostFile " + Format(Text(28).c_str(), fileName.c_str()) + " | " + Text(21) + " #"
           + std::to_string(status);
}
