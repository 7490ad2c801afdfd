#pragma once
// Whether a key is held down at this moment, as the platform's asynchronous
// key state tells a long-running loop. Qt has no such query, so the key
// events the application delivers are watched from the first call on; a key
// counts as down from its press to its release, and every key counts as
// released when the application loses the focus (its release may go elsewhere).
//
// A key pressed while the user-interface thread is busy is seen only once the
// thread delivers events again.

#include <Qt>

bool isKeyDown(Qt::Key key);
