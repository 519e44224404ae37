#pragma once

// Forgets what an earlier test left stored: the account key in the store of each
// desktop platform (Windows, then Linux), the key kept for the session, and both
// local stores; the platform is the real one again. False when the key stores do
// not finish their work.
bool forgetStoredAccount();
