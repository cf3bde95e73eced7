/*
 * Numbers the objects that refer to each other within a stream, and sets those references once
 * loading is done. Contexts nest through the stream's Peers pointer, so they must end in the
 * reverse order of their creation, before the stream does.
 */
#include "streams/peer_context.h"

#include "streams/object.h"
#include "streams/stream.h"

#include <algorithm>

TPeerContext::TPeerContext(TStream& s) : Stream(s), Outer(s.Peers) { s.Peers = this; }

TPeerContext::~TPeerContext() { Stream.Peers = Outer; }

void TPeerContext::AddPeer(const TObject* peer) { Stored.push_back(peer); }

int TPeerContext::IndexOf(const TObject* peer) const {
    const auto it = std::find(Stored.begin(), Stored.end(), peer);
    return it == Stored.end() ? -1 : static_cast<int>(it - Stored.begin());
}

void TPeerContext::AddLoaded(TObject* peer) { Loaded.push_back(peer); }

bool TPeerContext::Resolve() {
    if (Stream.Status != stOk)
        return false;
    bool ok = true;
    // An index outside Loaded passes nullptr to Set, whose result decides. One refusal does not
    // stop the others from being set.
    for (const TFixup& fixup : Fixups) {
        TObject* peer = nullptr;
        if (fixup.Index >= 0 && fixup.Index < static_cast<int>(Loaded.size()))
            peer = Loaded[fixup.Index];
        // A stored reference always names a peer of the right type; anything else is damage.
        if (!fixup.Set(peer))
            ok = false;
    }
    Fixups.clear();
    if (!ok)
        Stream.Error(stReadError, 0);
    return ok;
}
