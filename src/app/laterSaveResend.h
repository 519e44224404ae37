#pragma once

// A later save sent again without its editor, through the save road, after an
// older send of unknown outcome landed over it (the pending writes find it;
// the road hands them this to send it again, so that they read nothing of the
// road).

#include "app/pendingWrites.h"

// Sends `order.later` again through a road of its own, over what another desk
// stored since; tells the user and has what lies beneath load again.
void resendLaterSave(const LaterSave &order);
