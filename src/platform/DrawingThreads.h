#pragma once
// The threads Qt's drawing hands large fills to, started once and kept.
//
// Qt's raster engine cuts a large fill (a widget's background, a big rectangle of the
// picture) into parts, gives them to the application's global thread pool and waits
// until every part is done. A pool thread that the system refuses to create (an
// address-space, data or thread limit) never does its part, and the window's thread
// would wait for ever. So the pool's threads are made while the program starts, and
// never end: a fill then never needs a thread that cannot be had any more.

namespace platform {

// Starts the pool's threads (at most kDrawingThreads) and keeps them. Returns how many
// run; 0 when the system gave none, and the program cannot draw safely then. Called
// once, right after the application object is made, before anything is drawn.
int KeepDrawingThreads();

// The most threads kept for the drawing: each reserves a stack and a memory arena of
// its own (about 72 MB of address space together, measured), and the program's fills
// are few and small.
inline constexpr int kDrawingThreads = 2;

}  // namespace platform
