#pragma once

class QDateTimeEdit;

// A date typed whole into a date field is taken whole, however the field was entered. The field's
// own keys go to the section under the cursor (after a click, "31/12/2027" typed into the year gave
// 17/12/2027; after Tab the separator typed after a full day skipped the month): once a separator
// follows what was typed, the field goes back to the date it had, shows what is being typed and
// takes the date as soon as the text reads as one in the field's format. Keys for one section, with
// no separator, stay in that section.
void TypeWholeDates(QDateTimeEdit* edit);
