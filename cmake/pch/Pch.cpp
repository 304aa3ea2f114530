// The source of the target that owns the precompiled header; the header is all it holds.
