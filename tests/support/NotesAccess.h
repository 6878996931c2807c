#pragma once
// The tests' way to the notes engine and its store, for fixtures that fill the comment cache, make
// signature IDs or point the engine at a local site, and for looking at what the engine holds.
// Null before the start made them. Production code has no such way.

#include "community/Community.h"
#include "community/CommunityStore.h"
#include "state/notes/Notes.h"

namespace qf::test {

class NotesAccess
{
public:
    static Community* community(const Notes& notes) { return notes.m_community.get(); }
    static CommunityStore* store(const Notes& notes) { return notes.m_communityStore.get(); }
};

} // namespace qf::test
