#pragma once
// The program's start: the application object, its menu handlers and the main window,
// made in this order before the application's open event.
#include <functional>

// Makes App with its menu bar, registers the menu handlers and makes the main window
// hidden. Returns 0.
int _Startup();
// Makes the main window (hidden).
void _MakeDefaultView();
// Runs one event of the application, reporting an error that escapes it in a message
// box instead of letting it end the program.
void RunGuarded(const char* what, void (*event)());

// The whole start of the program once the QApplication exists:
// _Startup, the quit question, and the application's open event queued as the first
// thing the event loop serves. The caller then runs the event loop.
void StartTarvelo();

// Closing the main window asks the quit question first (App::Event_CancelClose); a
// cancelled question keeps the window. Installed once by the program's entry.
void InstallQuitQuestion();
// F1 runs the help command in every window of the program. Installed by _Startup.
void InstallHelpKey();
// Set once the quit question has been answered for the quit command, so that the
// windows closing on the way out do not ask again.
bool& QuitConfirmed();

// Told of every step of App::Event_Open as it begins, with its number (1 .. 27) and a
// short name; empty by default. Lets a test see the order of the start.
std::function<void(int step, const char* what)>& OpenStepObserver();
