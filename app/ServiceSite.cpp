// On its own so that a test build can link the same client for another site: an executable
// that compiles this file itself, with its own VOKARO_SITE_URL, never takes this one from the
// library.
#include "ServiceSite.h"

const char ServiceSiteUrl[] = VOKARO_SITE_URL;
