#pragma once

// The main window's guest actions (Manage Guests): its New button, the pop-up's change and the
// delete, over SelectedGuestNo as the grid's click left it.
void NewGuestClick();
void ChangeGuestDetailsClick();
// True when the clerk confirmed and the delete ran.
bool RemoveGuestClick();
