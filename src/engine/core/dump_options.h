#pragma once
// What the state dump holds beyond the sections every recording's digest was taken over.

namespace engine {

struct DumpOptions {
    // The fields for bots (velocities, timers, the next shape: the level scene writes them).
    // The digest leaves them out, so that a recording made before them still replays to
    // its digest; `state` writes them.
    bool botFields = false;
};

}  // namespace engine
