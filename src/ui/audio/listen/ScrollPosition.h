#pragma once
// The scroll offset of a list as the follow driver sees and moves it: logical pixels that grow
// towards the end of the text. Only differences between offsets mean anything, so a list that
// lays its rows out lazily may count from wherever it likes. Also what a list tells of a scroll.

namespace qf {

class ScrollPosition
{
public:
    virtual ~ScrollPosition() = default;

    // Whether the offset and both extents are known (false before the list has a size).
    virtual bool hasPixels() const = 0;
    virtual double pixels() const = 0;
    virtual double minScrollExtent() const = 0;
    virtual double maxScrollExtent() const = 0;
    // Moves to the offset at once; this never counts as a scroll by hand.
    virtual void jumpToPixels(double value) = 0;
    // Moves to the offset over `ms` milliseconds along an ease-in-out curve; a scroll by hand ends it.
    virtual void animateToPixels(double value, int ms) = 0;
    // A wheel, key, drag or scroll bar is moving the list now.
    virtual bool userScrolling() const = 0;
    // Anything moves the list now: the user, its settling after that, or an animation.
    virtual bool isScrolling() const = 0;
};

// One notification of a list's scroll.
struct ScrollNote
{
    enum class Kind
    {
        Start,  // a scroll begins
        Update, // the offset changed
        User,   // the user's scroll direction changed or goes on
        End,
    };

    Kind kind = Kind::Update;
    bool byDrag = false;     // Start: the scroll was started by a drag, a wheel or a key
    bool userMoving = false; // User: the direction is not idle

    static ScrollNote userScroll() { return {Kind::User, false, true}; }
};

} // namespace qf
