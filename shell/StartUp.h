#pragma once

// Start-up of the main program: one copy per program path, the splash, the data module and every
// form in their fixed order, the login inside the main window's creation.

// How long the splash stays up (3000 ms; TOLVANE_SPLASH_MS shortens it for tests).
int SplashMilliseconds();

// Creates the data module and the main window (whose creation runs the login) and defers every
// other form, in order, until it is first reached (FormSlot.h); false when the program must end
// (login refused).
bool CreateProgramForms();

// Runs the whole start-up and the event loop; the program's exit code.
int RunQuendles(int argc, char** argv);

class QWidget;
// Gives every form owned by owner (the main window) its policy, applied each time it is shown;
// forms added later get theirs here too when they are created with the main window as owner.
void AttachFormPolicies(QWidget* owner);
