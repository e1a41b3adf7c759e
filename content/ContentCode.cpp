// The procedural builders live in procedural/; this file keeps the library non-empty
// while none are there.
