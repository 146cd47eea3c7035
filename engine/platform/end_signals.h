// The signals that ask a program to end (SIGTERM from a desktop or a service manager, SIGINT
// from a terminal's Ctrl+C, SIGHUP when the terminal goes): caught, so that the engine can end
// the program the way closing its window does.
#pragma once

namespace vuPlatform {

// Catches SIGTERM, SIGINT and SIGHUP from now on. A second signal while the first is still
// being answered ends the program at once, as if nothing were caught.
void CatchEndSignals();
// True once one of them has arrived (and stays true).
bool EndRequested();
// The signal that arrived first, or 0.
int EndSignal();
// Forgets an arrived signal and stops catching (tests; a program never needs it).
void ResetEndSignals();

}  // namespace vuPlatform
