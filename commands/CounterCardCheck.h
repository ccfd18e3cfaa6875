// The commands that work on the scale readings: without a counter card
// (a counter kind the machine parameters do not know) they show the card's
// connection message and do nothing else.
#pragma once

class TMainForm;

// True with a counter card; without one, after the box "Please check if
// scale ruler in correctly connected".
bool HaveCounterCard(const TMainForm& form);
