#pragma once
// A contact-base file read on a thread of its own while the window's thread
// waits for it: how far the reading has come, shown by the waiting thread,
// and the user's "Annuler", passed on by it to the reading, which then stops
// at its next batch of records.
#include "platform/work/WorkProgress.h"

using CBaseFileReading = CWorkProgress;
