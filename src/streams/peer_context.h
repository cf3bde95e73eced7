#pragma once

#include <functional>
#include <vector>

class TObject;
class TStream;

// References between peers stored as indexes. A group stores its subviews one after
// another with Put; a subview that refers to a peer (a label to the control it labels)
// and the group's record of its current subview cannot be stored as pointers, so they
// are written as the peer's place in the group.
//
// Storing, in the group's Store:
//     TPeerContext peers(s);               // installs itself as s.Peers
//     for each subview v: peers.AddPeer(v);
//     write the count; for each subview v: s.Put(v);   // a label calls s.PutPeerRef(Link)
//     s.PutPeerRef(Current);
// Loading, in the group's Load:
//     TPeerContext peers(s);
//     read the count; for each: v = s.Get(); insert v; peers.AddLoaded(v);
//                                          // a label calls s.GetPeerRef(Link)
//     s.GetPeerRef(Current);
//     if (!peers.Resolve()) fail;          // fills every recorded field
//
// The context is removed from the stream (and the one of an enclosing group put back)
// when it is destroyed, so groups nest. Fixups point into the loaded objects: a group
// calls Resolve only while every object it loaded is still alive; Resolve does nothing
// once the stream has an error, as a failed Get may have destroyed a half-built object.
class TPeerContext {
public:
    explicit TPeerContext(TStream& s);
    ~TPeerContext();
    TPeerContext(const TPeerContext&) = delete;
    TPeerContext& operator=(const TPeerContext&) = delete;

    // Storing: the peers in the order they are put.
    void AddPeer(const TObject* peer);
    // The place of peer in the group, or -1.
    int IndexOf(const TObject* peer) const;

    // Loading: the peers in the order they are read.
    void AddLoaded(TObject* peer);
    // Records that field must point at the peer in the given place once all are loaded.
    template <class T> void AddFixup(int index, T*& field) {
        Fixups.push_back({index, [&field](TObject* peer) {
                              field = dynamic_cast<T*>(peer);
                              return field != nullptr;
                          }});
    }
    // Fills every recorded field. False, with a stReadError on the stream, when a place
    // names no loaded peer or a peer of the wrong type; such fields stay nullptr.
    bool Resolve();

private:
    struct TFixup {
        int Index;
        std::function<bool(TObject*)> Set; // false when peer is null or of another type
    };

    TStream& Stream;
    TPeerContext* Outer;
    std::vector<const TObject*> Stored;
    std::vector<TObject*> Loaded;
    std::vector<TFixup> Fixups;
};
