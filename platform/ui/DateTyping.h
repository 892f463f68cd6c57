#pragma once

class QDateTimeEdit;

// A date typed into a date field is the date taken, however the field was entered. The field's own
// keys would go to the section under the cursor and take the first text that reads as a date; here
// the field holds what is typed and shows it, and takes it when the clerk has finished (Enter, Tab,
// a click elsewhere, leaving the field, closing the window), read against the field's whole format:
// a day or month of one digit, a year of two (in the hundred years from 80 before the desk's today)
// or of four, whatever the format shows. Keys without a separator go to the section they were typed
// in and the sections after it, as the field shows them. The keys that edit a text (select all, cut,
// paste, Home, End, the arrows) edit the one typed and read nothing.
//
// A text that is not a date of the format (an impossible day, month 13, day 0, letters, day and
// month in the other order) is refused: a message names the field by its label, quotes the text and
// says that Backspace keeps the earlier date; the field keeps the text and the focus, and what would
// have followed (a button clicked, a key, the window closing) does not happen; the field's earlier
// date is never used in its place unless the clerk asks for it. Of two fields holding such texts, only
// the one the focus leaves first refuses.
void TypeWholeDates(QDateTimeEdit* edit);
